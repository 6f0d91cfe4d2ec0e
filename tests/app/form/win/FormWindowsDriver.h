#pragma once

// What the Windows tests of the main window and its boxes do as a person would, under Wine on the
// test display: find the boxes the program shows, press keys and click with xdotool, read the
// screen and keep pictures of it. Windows test programs only.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"
// After the wrapper: the windowing layer's constants, which it leaves undefined.
#include "platform/graphics/Canvas.h"
#include "platform/windows/Windows.h"
#include "tests/support/wine/ScreenCapture.h"
#include "tests/support/wine/WineHost.h"

namespace form_driver {

inline bool WaitFor(const std::function<bool()>& done, int milliseconds = 20000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

inline winapi::RECT Bounds(HWND window) {
    winapi::RECT rect{};
    winapi::GetWindowRect(window, &rect);
    return rect;
}

inline std::string ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return WideToUtf8(name);
}

inline std::string TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return WideToUtf8(text);
}

struct TWindowSearch {
    std::string ClassName;
    std::vector<HWND> Found;
};

// EnumWindows' callback (a plain function: a lambda has no stdcall form on 32-bit Windows).
inline BOOL CALLBACK CollectWindowOfClass(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<TWindowSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == winapi::GetCurrentProcessId() && IsWindowVisible(window) &&
        ClassOf(window) == search->ClassName) {
        search->Found.push_back(window);
    }
    return TRUE;
}

// The visible top-level windows of this process of the class given ("#32770" for the system's
// dialogs).
inline std::vector<HWND> VisibleWindowsOfClass(const std::string& className) {
    TWindowSearch search{className, {}};
    EnumWindows(&CollectWindowOfClass, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Waits for one such window; nullptr when none came.
inline HWND WaitForWindowOfClass(const std::string& className, int milliseconds = 20000) {
    HWND found = nullptr;
    WaitFor(
        [&] {
            const std::vector<HWND> windows = VisibleWindowsOfClass(className);
            found = windows.empty() ? nullptr : windows.front();
            return found != nullptr;
        },
        milliseconds);
    return found;
}

// The work area of the monitor the window is on.
inline winapi::RECT WorkAreaOf(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

inline bool LiesWithin(const winapi::RECT& inner, const winapi::RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The extent of `text` drawn by `control` in its own font, broken at blanks to `width` when
// `width` is given (0: one line a paragraph).
inline SIZE DrawnExtent(HWND control, const std::string& text, int width) {
    const HDC dc = winapi::GetDC(control);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    const HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    const std::wstring wide = Utf8ToWide(text);
    winapi::RECT rect{0, 0, width > 0 ? width : 100000, 0};
    UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS;
    if (width > 0) format |= DT_WORDBREAK | DT_EDITCONTROL;
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect, format);
    SelectObject(dc, old);
    winapi::ReleaseDC(control, dc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

inline bool Xdotool(const std::string& arguments) {
    return RunHostScript("xdotool " + arguments) == 0;
}

// Clicks the middle of a window as a person would.
inline bool ClickMiddle(HWND window) {
    const winapi::RECT r = Bounds(window);
    return Xdotool("mousemove " + std::to_string((r.left + r.right) / 2) + " " +
                   std::to_string((r.top + r.bottom) / 2) + " click 1");
}

// Keeps a capture of the screen as `name`.png in the artifacts' folder, when there is one.
inline void KeepScreen(const std::string& name) {
    const std::string folder = WindowsArtifactsFolder();
    if (!folder.empty()) CaptureScreen(folder + "/" + name + ".png");
}

// True when the screen within `area` has pixels of more than one colour: something is drawn there.
inline bool ShowsInk(const TScreenImage& screen, const winapi::RECT& area) {
    if (screen.Empty()) return false;
    const TColor first = screen.Pixel(area.left, area.top);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (screen.Pixel(x, y) != first) return true;
        }
    }
    return false;
}

// Handles the thread's messages for a while, so that Wine hands the thread's windows to the screen.
inline void PumpFor(int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        winapi::MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            winapi::TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
}

}  // namespace form_driver
