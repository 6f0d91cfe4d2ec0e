// Windows over CreateWindowExW; each belongs to the thread that made it.

#include "platform/sysutils/win/WideText.h"
#include "platform/windows/win/SystemWindows.h"

using detail::Fail;
using detail::SystemFailure;

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                    int width, int height, HWND parent, int id) {
    if (className == nullptr) return Fail<HWND>(ERROR_CANNOT_FIND_WND_CLASS, nullptr);
    const bool child = (style & WS_CHILD) != 0;
    if (child && !IsWindow(parent)) return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    // A child's menu handle is its control id.
    const HMENU menu = child ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
    const HWND window = CreateWindowExW(
        exStyle, Utf8ToWide(className).c_str(), Utf8ToWide(title != nullptr ? title : "").c_str(), style, x,
        y, width, height, child ? parent : nullptr, menu, detail::ProgramInstance(), nullptr);
    return window != nullptr ? window : SystemFailure<HWND>(nullptr);
}

bool DestroyWindow(HWND window) {
    if (!IsWindow(window)) return Fail(ERROR_INVALID_WINDOW_HANDLE, false);
    return winapi::DestroyWindow(window) ? true : SystemFailure(false);
}

bool ShowWindow(HWND window, int command) {
    if (!IsWindow(window)) return Fail(ERROR_INVALID_WINDOW_HANDLE, false);
    return winapi::ShowWindow(window, command) != 0;  // whether it was visible before
}

bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    if (!IsWindow(window)) return Fail(ERROR_INVALID_WINDOW_HANDLE, false);
    return winapi::SetWindowPos(window, insertAfter, x, y, width, height, flags) ? true
                                                                                 : SystemFailure(false);
}

bool GetWindowRect(HWND window, RECT& rect) {
    winapi::RECT system{};
    if (!IsWindow(window) || !winapi::GetWindowRect(window, &system))
        return Fail(ERROR_INVALID_WINDOW_HANDLE, false);
    // The system gives a child's place on the screen too; the layer's is in its parent.
    if (const HWND parent = GetParent(window))
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&system), 2);
    rect = detail::FromSystemRect(system);
    return true;
}

bool IsWindow(HWND window) {
    return window != nullptr && winapi::IsWindow(window) &&
           GetWindowThreadProcessId(window, nullptr) == winapi::GetCurrentThreadId();
}

HWND GetParent(HWND window) {
    // The system names a top-level window's owner as its parent; the layer's have none.
    if (!IsWindow(window) || (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0) return nullptr;
    return winapi::GetParent(window);
}
