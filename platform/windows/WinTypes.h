#pragma once

#include <cstdint>

// Handles and message values of the windowing layer, named as the programs
// written against it expect them.

// A window; 0 means "no window".
using HWND = std::uint32_t;
// A device context of a window, valid between GetDC and ReleaseDC.
using HDC = std::uintptr_t;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using ATOM = std::uint16_t;

// A rectangle, right and bottom edges excluded.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// One message of a thread's queue.
struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Receives every message dispatched or sent to the windows of a class.
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
