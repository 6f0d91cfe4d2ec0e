#pragma once

// Which installed face draws a face name on Windows. Internal.

#include <string>
#include <string_view>

namespace detail {

// The face to ask GDI for: the name itself when the system has a font of that
// face or substitutes one for it (as for "MS Shell Dlg 2"), otherwise
// "MS Shell Dlg 2", the face of the system's dialogs. Thread-safe.
std::wstring InstalledFace(std::string_view faceName);

}  // namespace detail
