#pragma once

// What the Windows files of the windowing layer share: the program's module,
// the layer's rectangles against the system's, and failures that keep the
// system's reason. Internal to platform/windows/win.

#include "platform/sysutils/win/WinApi.h"
#include "platform/windows/Windows.h"

namespace detail {

// The module whose window classes the layer registers: the program itself.
inline HINSTANCE ProgramInstance() {
    return GetModuleHandleW(nullptr);
}

inline RECT FromSystemRect(const winapi::RECT& rect) {
    return RECT{static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
                static_cast<int>(rect.bottom)};
}

inline winapi::RECT ToSystemRect(const RECT& rect) {
    return winapi::RECT{rect.left, rect.top, rect.right, rect.bottom};
}

// The system's MSG of one of the layer's, for the calls that take it; the time
// and the pointer's place are those of the message the thread took last.
inline winapi::MSG ToSystemMessage(const MSG& msg) {
    winapi::MSG system{};
    system.hwnd = msg.hwnd;
    system.message = msg.message;
    system.wParam = msg.wParam;
    system.lParam = msg.lParam;
    system.time = static_cast<DWORD>(GetMessageTime());
    const DWORD position = GetMessagePos();
    system.pt = POINT{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    return system;
}

// Keeps the system's reason for a failed call as the platform's last error and returns `result`.
template <class T>
T SystemFailure(T result) {
    SetLastError(winapi::LastError());
    return result;
}

// Sets the platform's last error and returns `result`.
template <class T>
T Fail(int error, T result) {
    SetLastError(error);
    return result;
}

}  // namespace detail
