#pragma once

#include <vector>

#include "platform/sysutils/win/WinApi.h"

namespace detail {

// A security identifier of the calling process's token, copied: TokenUser gives its user, TokenOwner
// the owner its new objects get (the user, or the Administrators group for an elevated
// administrator). Empty when the token cannot be read.
std::vector<BYTE> ProcessTokenSid(TOKEN_INFORMATION_CLASS which);

}  // namespace detail
