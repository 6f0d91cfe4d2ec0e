/*
 * Copies one security identifier out of the process's access token: open the token, size the
 * buffer, read, validate, copy.
 */
#include "platform/sysutils/win/ProcessToken.h"

#include "platform/sysutils/win/UniqueHandle.h"

namespace detail {

std::vector<BYTE> ProcessTokenSid(TOKEN_INFORMATION_CLASS which) {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return {};
    // Owns the token from here on, so each later return closes it.
    const TUniqueHandle token(opened);
    DWORD size = 0;
    // With no buffer this call fails by design and only reports the size needed.
    GetTokenInformation(token.Get(), which, nullptr, 0, &size);
    std::vector<BYTE> information(size);
    if (size == 0 || !GetTokenInformation(token.Get(), which, information.data(), size, &size)) return {};
    // TOKEN_USER and TOKEN_OWNER both begin with the pointer to their identifier, which lies in the
    // same buffer.
    const PSID sid = which == TokenUser ? reinterpret_cast<const TOKEN_USER*>(information.data())->User.Sid
                                        : reinterpret_cast<const TOKEN_OWNER*>(information.data())->Owner;
    if (sid == nullptr || !IsValidSid(sid)) return {};
    // The identifier points into the local buffer, which dies on return, so its bytes are copied
    // out.
    std::vector<BYTE> copy(GetLengthSid(sid));
    if (!CopySid(static_cast<DWORD>(copy.size()), copy.data(), sid)) return {};
    return copy;
}

}  // namespace detail
