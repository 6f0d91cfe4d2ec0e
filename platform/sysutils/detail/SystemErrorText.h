#pragma once

#include <string>

namespace detail {

// The system's own text for an error code, as it gives it (trailing blanks and stops included);
// empty when it has none. posix/SystemErrorText.cpp and win/SystemErrorText.cpp.
std::string SystemErrorText(int code);

}  // namespace detail
