#include "platform/sysutils/detail/SystemErrorText.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/sysutils/SystemError.h"

namespace {

struct ErrnoMapping {
    int errnum;
    int code;
};

// The first row for a code also gives the errno whose text describes the code.
constexpr ErrnoMapping kMappings[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},      {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES}, {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EACCES, ERROR_ACCESS_DENIED},       {EPERM, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_ACCESS_DENIED},        {EISDIR, ERROR_ACCESS_DENIED},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},   {EEXIST, ERROR_FILE_EXISTS},
    {EINVAL, ERROR_INVALID_PARAMETER},   {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},           {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ETIMEDOUT, ERROR_TIMEOUT},
};

std::string ErrnoText(int errnum) {
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not live in the buffer.
    return strerror_r(errnum, buffer, sizeof buffer);
}

std::string OwnText(int code) {
    switch (code) {
        case ERROR_SUCCESS:
            return "The operation completed successfully";
        case ERROR_PATH_NOT_FOUND:
            return "The folder of the path does not exist";
        case ERROR_SHARING_VIOLATION:
            return "The file is in use by another process";
        case ERROR_LOCK_VIOLATION:
            return "A part of the file is locked by another process";
        case ERROR_INVALID_NAME:
            return "The file name is not valid";
        case ERROR_TIMEOUT:
            // Not the C library's text for ETIMEDOUT, which speaks of a connection.
            return "This operation returned because the timeout period expired";
        default:
            return {};
    }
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
    std::string text = OwnText(code);
    if (text.empty() && (code & ERROR_ERRNO_BASE) != 0 && code > 0)
        text = ErrnoText(code & ~ERROR_ERRNO_BASE);
    if (text.empty()) {
        for (const auto& mapping : kMappings)
            if (mapping.code == code) return ErrnoText(mapping.errnum);
    }
    return text;
}

}  // namespace detail
