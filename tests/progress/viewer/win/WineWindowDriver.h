#pragma once

// What the Windows tests of the progress window do as a person would, under
// Wine on the test display: find the window the system shows, press keys and
// click there with xdotool. Windows test programs only.

#include <string>

#include "platform/sysutils/win/WinApi.h"
// After the wrapper: the windowing layer's constants, which it leaves undefined.
#include "platform/windows/Windows.h"
#include "tests/support/wine/WineHost.h"

namespace wine_driver {

inline winapi::RECT Bounds(HWND window) {
    winapi::RECT rect{};
    winapi::GetWindowRect(window, &rect);
    return rect;
}

inline int WidthOf(HWND window) {
    const winapi::RECT r = Bounds(window);
    return r.right - r.left;
}

inline int HeightOf(HWND window) {
    const winapi::RECT r = Bounds(window);
    return r.bottom - r.top;
}

// The cancel button: the one child of the progress window.
inline HWND ButtonOf(HWND window) {
    return FindWindowExW(window, nullptr, nullptr, nullptr);
}

// The first progress window the system knows of; nullptr when there is none.
inline HWND AnyProgressWindow() {
    return FindWindowExW(nullptr, nullptr, L"ProgressViewerFormClass", nullptr);
}

// Runs xdotool with `arguments`; true when it did what it was asked.
inline bool Xdotool(const std::string& arguments) {
    return RunHostScript("xdotool " + arguments) == 0;
}

inline std::string Point(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

// Points at the window's text, away from its button, and presses `keys` there.
inline bool PressOver(HWND window, const std::string& keys) {
    const winapi::RECT r = Bounds(window);
    return Xdotool("mousemove " + Point(r.left + 30, r.top + 10) + " key " + keys);
}

// Clicks the middle of the window's cancel button (100 by 25, 20 and 5 pixels
// from the window's right and bottom edges).
inline bool ClickButton(HWND window) {
    const winapi::RECT r = Bounds(window);
    return Xdotool("mousemove " + Point(r.right - 120 + 50, r.bottom - 30 + 12) + " click 1");
}

// A plain window of the test's own thread, shown and made the foreground window.
class OtherWindow {
public:
    OtherWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ProgressTestOtherWindow";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, L"ProgressTestOtherWindow", L"Other", WS_POPUP | WS_VISIBLE, 100, 100,
                                  300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        winapi::SetForegroundWindow(window_);
        Pump();
    }
    ~OtherWindow() { winapi::DestroyWindow(window_); }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    HWND Get() const { return window_; }
    // Handles what the system has sent the thread's windows meanwhile.
    static void Pump() {
        winapi::MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }

private:
    HWND window_ = nullptr;
};

}  // namespace wine_driver
