// The desktop: its work area and the foreground window.

#include "platform/windows/win/SystemWindows.h"

bool GetWorkArea(RECT& area) {
    winapi::RECT system{};
    // If the query fails, the full primary screen is used instead, so the caller gets a usable
    // area either way.
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &system, 0))
        system = winapi::RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    area = detail::FromSystemRect(system);
    return true;
}

HWND GetForegroundWindow() {
    return winapi::GetForegroundWindow();
}

bool SetForegroundWindow(HWND window) {
    // A null handle gives false without asking the system.
    return window != nullptr && winapi::SetForegroundWindow(window) != 0;
}
