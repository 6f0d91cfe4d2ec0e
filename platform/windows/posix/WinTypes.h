#pragma once

#include <cstdint>

// The windowing layer's handles and integer types on Linux (see platform/windows/WinTypes.h).

// A window: the X server's window id; 0 means "no window".
using HWND = std::uint32_t;
// A device context of a window, valid between GetDC and ReleaseDC.
using HDC = std::uintptr_t;
using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using ATOM = std::uint16_t;

// Where SetWindowPos puts a window in the stacking order.
constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_TOPMOST = 0xFFFFFFFF;
