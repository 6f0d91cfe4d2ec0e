#pragma once

// Mapping of Windows face names to installed families. Internal.

#include <string>
#include <string_view>

namespace detail {

// The pango family list for a face name: the face itself, then the installed
// generic family it belongs to, so a face that is not installed falls back sensibly.
std::string FamilyListFor(std::string_view faceName);

}  // namespace detail
