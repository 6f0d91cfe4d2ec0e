#pragma once

#include <cstdint>
#include <type_traits>

// The windowing layer's handles and integer types on Windows (see platform/windows/WinTypes.h): the
// system's own, declared as <windows.h> declares them, so that a handle of the layer is a handle of
// the system. A source that reads both this header and <windows.h> (through
// platform/sysutils/win/WinApi.h) does not compile unless the two agree.

struct HWND__;
struct HDC__;
// A window; nullptr (or 0) means "no window".
typedef HWND__* HWND;
// A device context of a window, valid between GetDC and ReleaseDC.
typedef HDC__* HDC;
typedef unsigned int UINT;
typedef unsigned long DWORD;
typedef unsigned short ATOM;
// UINT_PTR and LONG_PTR: 64 bits wide in 64-bit programs; in 32-bit ones unsigned int and long.
typedef std::uintptr_t WPARAM;
typedef std::conditional_t<sizeof(void*) == 8, long long, long> LPARAM;
typedef LPARAM LRESULT;

// Where SetWindowPos puts a window in the stacking order.
constexpr HWND HWND_TOP = nullptr;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
