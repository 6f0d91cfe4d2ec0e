#pragma once

#include "platform/windows/WinTypes.h"

// Pixels per inch on Windows: the window's monitor's where the system tells it (Windows 10 and
// later, to a program that is aware of each monitor's), else the system's. Sizes of the program's
// windows are given at 96 pixels per inch and scaled with ScaledToDpi.

inline constexpr int kDesignDpi = 96;

int WindowDpi(HWND window);

inline int ScaledToDpi(int pixels, int dpi) {
    // Rounded to the nearest pixel, as the system scales dialog units.
    return (pixels * dpi + kDesignDpi / 2) / kDesignDpi;
}
