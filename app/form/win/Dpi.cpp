/*
 * Finds the pixels per inch for a window: WindowDpi asks GetDpiForWindow where user32 has it, and
 * falls back to the screen's LOGPIXELSY, then to kDesignDpi.
 */
#include "app/form/win/Dpi.h"

#include "platform/sysutils/win/WinApi.h"

namespace {

using GetDpiForWindowProc = UINT(WINAPI*)(HWND);

// GetDpiForWindow exists from Windows 10 1607 on; Windows 7 has the system's pixels per inch only.
GetDpiForWindowProc DpiForWindowFunction() {
    // Looked up by name at run time, once, so that the program still starts on a Windows without
    // it; null there.
    static const auto function = reinterpret_cast<GetDpiForWindowProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return function;
}

int SystemDpi() {
    const HDC screen = winapi::GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
    if (screen) winapi::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int WindowDpi(HWND window) {
    if (const GetDpiForWindowProc function = DpiForWindowFunction(); function && window) {
        if (const UINT dpi = function(window); dpi > 0) return static_cast<int>(dpi);
    }
    return SystemDpi();
}
