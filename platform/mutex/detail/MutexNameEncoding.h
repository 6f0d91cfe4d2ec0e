#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace detail {

// A name made safe for the system's object names: every byte outside [A-Za-z0-9._-] becomes %XX, so
// that the result holds no "/" or "\" and distinct names stay distinct; a result longer than maxLength
// is cut and completed by a hash of the whole name.
std::string EncodeMutexName(std::string_view name, std::size_t maxLength);

}  // namespace detail
