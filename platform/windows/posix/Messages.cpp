/*
 * Moves messages from the calling thread's queue to window procedures. PeekMessage first turns
 * waiting server events into queued messages or paint flags, then hands out one message;
 * DispatchMessage passes it to SendMessage, which calls the procedure directly. PostMessage
 * reaches the queue of another thread, the other calls stay within their own.
 */
#include "platform/windows/Windows.h"
#include "platform/windows/posix/ThreadWindows.h"

using detail::CurrentThread;
using detail::Fail;

bool PeekMessage(MSG& msg, HWND window, UINT removeFlags) {
    auto& thread = CurrentThread();
    detail::ReadServerEvents(thread);
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    auto accept = [&](const MSG& m) {
        // A message without a window, such as WM_QUIT, is seen only when no window filter is
        // given.
        return window == 0 || (m.hwnd != 0 && thread.IsWithin(m.hwnd, window));
    };
    if (thread.Queue().Take(msg, accept, remove)) return true;
    // Painting comes last, once nothing else waits. The request is handed out
    // once, so a window procedure that does not paint cannot stall the queue.
    for (auto& [handle, record] : thread.Windows()) {
        // A hidden window keeps its request until it is visible.
        if (record.needsPaint && record.visible && (window == 0 || thread.IsWithin(handle, window))) {
            msg = MSG{handle, WM_PAINT, 0, 0};
            // With PM_NOREMOVE the flag stays, so the next call reports the same paint again.
            if (remove) record.needsPaint = false;
            return true;
        }
    }
    return false;
}

bool TranslateMessage(const MSG& msg) {
    return false;  // keys arrive as WM_KEYDOWN alone; nothing reads characters
}

LRESULT DispatchMessage(const MSG& msg) {
    return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    detail::WindowRecord* record = CurrentThread().Find(window);
    // A message still queued for a window destroyed meanwhile ends here.
    if (record == nullptr) return Fail<LRESULT>(ERROR_INVALID_WINDOW_HANDLE, 0);
    return record->proc(window, message, wParam, lParam);
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto queue = detail::QueueOf(window);
    if (!queue) return Fail(ERROR_INVALID_WINDOW_HANDLE, false);
    queue->Push(MSG{window, message, wParam, lParam});
    return true;
}

void PostQuitMessage(int exitCode) {
    CurrentThread().Queue().Push(MSG{0, WM_QUIT, static_cast<WPARAM>(exitCode), 0});
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint clears needsPaint, which is all the validation there is.
            BeginPaint(window, paint);
            EndPaint(window, paint);
            return 0;
        }
        default:
            return 0;
    }
}
