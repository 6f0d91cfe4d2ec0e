#pragma once

#include <string>

// System error codes of the platform: the numbers of Windows, which callers tell apart on both
// systems. On Linux any other C library error number e is carried as ERROR_ERRNO_BASE | e; on Windows
// every other code is the system's own.
constexpr int ERROR_SUCCESS = 0;
constexpr int ERROR_FILE_NOT_FOUND = 2;
constexpr int ERROR_PATH_NOT_FOUND = 3;
constexpr int ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr int ERROR_ACCESS_DENIED = 5;
constexpr int ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr int ERROR_SHARING_VIOLATION = 32;
constexpr int ERROR_LOCK_VIOLATION = 33;
constexpr int ERROR_FILE_EXISTS = 80;
constexpr int ERROR_INVALID_PARAMETER = 87;
constexpr int ERROR_DISK_FULL = 112;
constexpr int ERROR_INVALID_NAME = 123;
constexpr int ERROR_FILENAME_EXCED_RANGE = 206;
constexpr int ERROR_TIMEOUT = 1460;
constexpr int ERROR_ERRNO_BASE = 0x20000000;

// The system error code for a C library error number (errno); on Windows for the C run-time's.
int SystemErrorFromErrno(int errnum);

// The calling thread's last error code, as the last failing platform call set it.
// Shared by every layer (files, windows), like the system's own last error.
int GetLastError();
// Sets the calling thread's last error code.
void SetLastError(int code);
// Sets the last error from errno after a failed C library call.
void SetLastErrorFromErrno();

// The system's message text for an error code (on Windows in the system's language), without
// trailing blanks and full stops; "Unknown system error <code>" when the system has none.
std::string SysErrorMessage(int code);
