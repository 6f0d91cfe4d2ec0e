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
// The windowing and drawing layers (platform/windows, platform/graphics) declare a Win32-like
// interface of their own with UTF-8 texts: its handles and integer types are the system's
// (platform/windows/win/WinTypes.h), but its functions, structures and constants are ours. In a
// Windows source every one of those names is the layer's: the system's functions and structures of
// the same names are hidden while <windows.h> is read and reached as winapi::Name (winapi::RECT,
// winapi::ShowWindow), the functions that <windows.h> renames by macro (PostMessage, DrawText, ...)
// are called by their UTF-16 names (PostMessageW, DrawTextW), and the constants that the layers
// define themselves, with the system's values, are undefined as macros.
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
// The windowing layer's functions and structures (platform/windows/Windows.h, WinTypes.h).
#define DestroyWindow WinApiHidden_DestroyWindow
#define ShowWindow WinApiHidden_ShowWindow
#define SetWindowPos WinApiHidden_SetWindowPos
#define GetWindowRect WinApiHidden_GetWindowRect
#define IsWindow WinApiHidden_IsWindow
#define GetParent WinApiHidden_GetParent
#define PostQuitMessage WinApiHidden_PostQuitMessage
#define TranslateMessage WinApiHidden_TranslateMessage
#define InvalidateRect WinApiHidden_InvalidateRect
#define UpdateWindow WinApiHidden_UpdateWindow
#define BeginPaint WinApiHidden_BeginPaint
#define EndPaint WinApiHidden_EndPaint
#define GetDC WinApiHidden_GetDC
#define ReleaseDC WinApiHidden_ReleaseDC
#define SetDIBitsToDevice WinApiHidden_SetDIBitsToDevice
#define GetForegroundWindow WinApiHidden_GetForegroundWindow
#define SetForegroundWindow WinApiHidden_SetForegroundWindow
#define RECT WinApiHidden_RECT
#define MSG WinApiHidden_MSG
#define PAINTSTRUCT WinApiHidden_PAINTSTRUCT
#define WNDCLASS WinApiHidden_WNDCLASS
// <windows.h> names WNDCLASS's UTF-16 form by pasting a W to the name it was given.
#define WinApiHidden_WNDCLASSW WNDCLASSW
#define WNDPROC WinApiHidden_WNDPROC

#include <windows.h>
// After <windows.h>, which they need: the security information of kernel objects and files, security
// identifiers as text, the command line's words (which WIN32_LEAN_AND_MEAN leaves out), Winsock 2
// with its name resolution (whose own #include of <windows.h> then adds nothing), and the lists of
// threads (for the tests), and the common controls and dialogs of the main window.
#include <aclapi.h>
#include <commctrl.h>
#include <commdlg.h>
#include <sddl.h>
#include <shellapi.h>
#include <tlhelp32.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#undef GetLastError
#undef SetLastError
#undef GetCurrentProcessId
#undef GetCurrentThreadId
#undef Sleep
#undef DestroyWindow
#undef ShowWindow
#undef SetWindowPos
#undef GetWindowRect
#undef IsWindow
#undef GetParent
#undef PostQuitMessage
#undef TranslateMessage
#undef InvalidateRect
#undef UpdateWindow
#undef BeginPaint
#undef EndPaint
#undef GetDC
#undef ReleaseDC
#undef SetDIBitsToDevice
#undef GetForegroundWindow
#undef SetForegroundWindow
#undef RECT
#undef MSG
#undef PAINTSTRUCT
#undef WNDCLASS
#undef WinApiHidden_WNDCLASSW
#undef WNDPROC

#undef DeleteFile
// The application's message boxes (TMessageBoxes::MessageBox); the system's is MessageBoxW.
#undef MessageBox

// The windowing layer's functions that <windows.h> turns into their UTF-16 names.
#undef RegisterClass
#undef UnregisterClass
#undef CreateWindowEx
#undef PeekMessage
#undef DispatchMessage
#undef SendMessage
#undef PostMessage
#undef DefWindowProc
// The drawing layer's text calls (TCanvas::TextOut and DrawText).
#undef TextOut
#undef DrawText

// The constants that the windowing layer (platform/windows/Windows.h) and the drawing layer
// (platform/graphics/Canvas.h, Color.h) define themselves, with the system's values.
#undef WS_POPUP
#undef WS_CHILD
#undef WS_VISIBLE
#undef WS_EX_TOPMOST
#undef WS_EX_TOOLWINDOW
#undef CS_VREDRAW
#undef CS_HREDRAW
#undef WM_DESTROY
#undef WM_PAINT
#undef WM_CLOSE
#undef WM_QUIT
#undef WM_KEYDOWN
#undef WM_COMMAND
#undef WM_LBUTTONDOWN
#undef WM_LBUTTONUP
#undef WM_USER
#undef VK_RETURN
#undef VK_ESCAPE
#undef VK_SPACE
#undef SW_HIDE
#undef SW_SHOW
#undef HWND_TOP
#undef HWND_TOPMOST
#undef SWP_NOSIZE
#undef SWP_NOMOVE
#undef SWP_NOZORDER
#undef SWP_SHOWWINDOW
#undef SWP_HIDEWINDOW
#undef PM_NOREMOVE
#undef PM_REMOVE
#undef COLOR_WINDOW
#undef COLOR_BTNFACE
#undef BN_CLICKED
#undef ERROR_INVALID_WINDOW_HANDLE
#undef ERROR_CANNOT_FIND_WND_CLASS
#undef ERROR_CLASS_ALREADY_EXISTS
#undef DT_LEFT
#undef DT_CENTER
#undef DT_RIGHT
#undef DT_WORDBREAK
#undef DT_CALCRECT
#undef RGB
#undef GetRValue
#undef GetGValue
#undef GetBValue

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

// The system's own functions and structures of the hidden names, under their real linkage.
namespace winapi {
using RECT = ::tagRECT;
using MSG = ::tagMSG;
using PAINTSTRUCT = ::tagPAINTSTRUCT;
using WNDCLASS = ::WNDCLASSW;
using WNDPROC = ::WinApiHidden_WNDPROC;

extern "C" {
__declspec(dllimport) DWORD WINAPI GetLastError(void);
__declspec(dllimport) void WINAPI SetLastError(DWORD code);
__declspec(dllimport) DWORD WINAPI GetCurrentProcessId(void);
__declspec(dllimport) DWORD WINAPI GetCurrentThreadId(void);
__declspec(dllimport) void WINAPI Sleep(DWORD milliseconds);

__declspec(dllimport) BOOL WINAPI DestroyWindow(HWND window);
__declspec(dllimport) BOOL WINAPI ShowWindow(HWND window, int command);
__declspec(dllimport) BOOL WINAPI
    SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
__declspec(dllimport) BOOL WINAPI GetWindowRect(HWND window, RECT* rect);
__declspec(dllimport) BOOL WINAPI IsWindow(HWND window);
__declspec(dllimport) HWND WINAPI GetParent(HWND window);
__declspec(dllimport) void WINAPI PostQuitMessage(int exitCode);
__declspec(dllimport) BOOL WINAPI TranslateMessage(const MSG* msg);
__declspec(dllimport) BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase);
__declspec(dllimport) BOOL WINAPI UpdateWindow(HWND window);
__declspec(dllimport) HDC WINAPI BeginPaint(HWND window, PAINTSTRUCT* paint);
__declspec(dllimport) BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);
__declspec(dllimport) HDC WINAPI GetDC(HWND window);
__declspec(dllimport) int WINAPI ReleaseDC(HWND window, HDC dc);
__declspec(dllimport) int WINAPI
    SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT colorUse);
__declspec(dllimport) HWND WINAPI GetForegroundWindow(void);
__declspec(dllimport) BOOL WINAPI SetForegroundWindow(HWND window);
}

// The calling thread's last system error as the platform's error code (see SystemError.h): the
// numbers are the same.
inline int LastError() {
    return static_cast<int>(GetLastError());
}
}  // namespace winapi
