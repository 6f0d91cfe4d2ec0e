#pragma once

// The one header that includes <windows.h>: every Windows source of the platform includes this one
// instead, and nothing outside platform/ includes either. It reads the system's headers so that they
// cannot clash with the program's own names:
// - NOMINMAX and WIN32_LEAN_AND_MEAN keep out min/max and the rarely used parts;
// - the system functions whose names our headers give to functions of their own with other types
//   (GetLastError, SetLastError, GetCurrentProcessId, GetCurrentThreadId, Sleep) are declared under
//   hidden names while <windows.h> is read, and reached as winapi::Name below;
// - the macros that would rename or replace our own declarations (DeleteFile, the ERROR_ codes of
//   SystemError.h) are undefined afterwards.
// A name of ours that clashes in a new way is added to these lists here, never mended elsewhere.
// _WIN32_WINNT, WINVER and UNICODE come from the toolchain (cmake/toolchains/mingw-common.cmake).

#include "platform/sysutils/SystemError.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#define GetLastError WinApiHidden_GetLastError
#define SetLastError WinApiHidden_SetLastError
#define GetCurrentProcessId WinApiHidden_GetCurrentProcessId
#define GetCurrentThreadId WinApiHidden_GetCurrentThreadId
#define Sleep WinApiHidden_Sleep

#include <windows.h>
// After <windows.h>, which they need: the security information of kernel objects and files, security
// identifiers as text, the command line's words (which WIN32_LEAN_AND_MEAN leaves out), and Winsock 2
// with its name resolution (whose own #include of <windows.h> then adds nothing).
#include <aclapi.h>
#include <sddl.h>
#include <shellapi.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#undef GetLastError
#undef SetLastError
#undef GetCurrentProcessId
#undef GetCurrentThreadId
#undef Sleep

#undef DeleteFile

#undef ERROR_SUCCESS
#undef ERROR_FILE_NOT_FOUND
#undef ERROR_PATH_NOT_FOUND
#undef ERROR_TOO_MANY_OPEN_FILES
#undef ERROR_ACCESS_DENIED
#undef ERROR_NOT_ENOUGH_MEMORY
#undef ERROR_SHARING_VIOLATION
#undef ERROR_LOCK_VIOLATION
#undef ERROR_FILE_EXISTS
#undef ERROR_INVALID_PARAMETER
#undef ERROR_DISK_FULL
#undef ERROR_INVALID_NAME
#undef ERROR_FILENAME_EXCED_RANGE
#undef ERROR_TIMEOUT

// The system's own functions of the hidden names, under their real linkage.
namespace winapi {
extern "C" {
__declspec(dllimport) DWORD WINAPI GetLastError(void);
__declspec(dllimport) void WINAPI SetLastError(DWORD code);
__declspec(dllimport) DWORD WINAPI GetCurrentProcessId(void);
__declspec(dllimport) DWORD WINAPI GetCurrentThreadId(void);
__declspec(dllimport) void WINAPI Sleep(DWORD milliseconds);
}

// The calling thread's last system error as the platform's error code (see SystemError.h): the
// numbers are the same.
inline int LastError() {
    return static_cast<int>(GetLastError());
}
}  // namespace winapi
