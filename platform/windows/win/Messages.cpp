// The thread's message queue: the system's own, through the UTF-16 calls.

#include "platform/windows/win/SystemWindows.h"

// Zero for both filter bounds means no message is filtered out by number. On an empty queue `msg`
// keeps its old contents. Only four fields are copied out, so the time and pointer position are
// dropped here and filled in again by ToSystemMessage.
bool PeekMessage(MSG& msg, HWND window, UINT removeFlags) {
    winapi::MSG system{};
    if (!PeekMessageW(&system, window, 0, 0, removeFlags)) return false;
    msg = MSG{system.hwnd, system.message, system.wParam, system.lParam};
    return true;
}

bool TranslateMessage(const MSG& msg) {
    const winapi::MSG system = detail::ToSystemMessage(msg);
    return winapi::TranslateMessage(&system) != 0;
}

// Dispatch before the thread takes another message, or the rebuilt time and position belong to
// that later one.
LRESULT DispatchMessage(const MSG& msg) {
    const winapi::MSG system = detail::ToSystemMessage(msg);
    return DispatchMessageW(&system);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(window, message, wParam, lParam);
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A post only queues the message, so true says nothing about its handling.
    return PostMessageW(window, message, wParam, lParam) ? true : detail::SystemFailure(false);
}

void PostQuitMessage(int exitCode) {
    winapi::PostQuitMessage(exitCode);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}
