#pragma once

#include <string>

namespace detail {

// The UTF-16 form of a file name for the system's calls. A name too long for the classic limit of
// 260 characters is made absolute and given the "\\?\" prefix ("\\?\UNC\" for a server's share),
// which lifts the limit on Windows 7 too.
std::wstring WidePath(const std::string& fileName);

}  // namespace detail
