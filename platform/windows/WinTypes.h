#pragma once

#include <cstdint>

// Handles, message values and the small structures of the windowing layer, named as the programs
// written against it expect them. The handles and integer types are each system's own: on Windows
// they are the very types of <windows.h> (declared here without it, so that the logger and the
// progress viewer never read the system's headers), on Linux plain numbers of the X server's kind.
// The structures below are the layer's own on both systems: their texts are UTF-8 and their window
// procedures plain C++ functions; the layer converts them at the system's calls.
#ifdef _WIN32
#include "platform/windows/win/WinTypes.h"
#else
#include "platform/windows/posix/WinTypes.h"
#endif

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
