#include "platform/sysutils/detail/SystemErrorText.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "platform/sysutils/SystemError.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

struct ErrnoMapping {
    int errnum;
    int code;
};

// The C run-time's error numbers that callers tell apart.
constexpr ErrnoMapping kMappings[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EEXIST, ERROR_FILE_EXISTS},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {ENOSPC, ERROR_DISK_FULL},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ETIMEDOUT, ERROR_TIMEOUT},
};

// Frees the buffer FormatMessageW allocated.
struct LocalFreer {
    void operator()(wchar_t* buffer) const { LocalFree(buffer); }
};

// The system's message for a code, in the user's language.
std::string SystemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const std::unique_ptr<wchar_t, LocalFreer> owner(buffer);
    return length == 0 ? std::string() : WideToUtf8(std::wstring_view(buffer, length));
}

}  // namespace

int SystemErrorFromErrno(int errnum) {
    if (errnum == 0) return ERROR_SUCCESS;
    for (const auto& mapping : kMappings)
        if (mapping.errnum == errnum) return mapping.code;
    return ERROR_ERRNO_BASE | errnum;
}

namespace detail {

std::string SystemErrorText(int code) {
    // A run-time error without a system code of its own: the run-time's text.
    if (code > 0 && (code & ERROR_ERRNO_BASE) != 0) return std::strerror(code & ~ERROR_ERRNO_BASE);
    return SystemMessage(static_cast<DWORD>(code));
}

}  // namespace detail
