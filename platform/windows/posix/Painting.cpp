/*
 * Keeps track of which windows need painting and copies pixels onto them. A single flag per
 * window, needsPaint, carries the request from InvalidateRect to UpdateWindow or PeekMessage, and
 * BeginPaint clears it. A device context is simply the window's handle, so nothing is allocated or
 * released for it.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/windows/Windows.h"
#include "platform/windows/posix/ThreadWindows.h"

using detail::CurrentThread;
using detail::Fail;

bool InvalidateRect(HWND window, const RECT* rect, bool erase) {
    detail::WindowRecord* record = CurrentThread().Find(window);
    if (record == nullptr) return Fail(ERROR_INVALID_WINDOW_HANDLE, false);
    // rect and erase are not used: a request covers the whole window.
    record->needsPaint = true;
    return true;
}

bool UpdateWindow(HWND window) {
    detail::WindowRecord* record = CurrentThread().Find(window);
    if (record == nullptr) return Fail(ERROR_INVALID_WINDOW_HANDLE, false);
    if (record->needsPaint && record->visible) {
        // Cleared before the call, so that an InvalidateRect made by the procedure after its
        // BeginPaint stays pending.
        record->needsPaint = false;
        SendMessage(window, WM_PAINT, 0, 0);
    }
    return true;
}

HDC BeginPaint(HWND window, PAINTSTRUCT& paint) {
    detail::WindowRecord* record = CurrentThread().Find(window);
    if (record == nullptr) return Fail<HDC>(ERROR_INVALID_WINDOW_HANDLE, 0);
    record->needsPaint = false;
    paint.hdc = window;
    // Relative to the window itself: bounds from 100 to 340 across give left 0, right 240.
    paint.rcPaint =
        RECT{0, 0, record->bounds.right - record->bounds.left, record->bounds.bottom - record->bounds.top};
    return paint.hdc;
}

bool EndPaint(HWND window, const PAINTSTRUCT& paint) {
    return IsWindow(window);
}

HDC GetDC(HWND window) {
    return IsWindow(window) ? static_cast<HDC>(window) : Fail<HDC>(ERROR_INVALID_WINDOW_HANDLE, 0);
}

int ReleaseDC(HWND window, HDC dc) {
    return dc != 0 && dc == window ? 1 : 0;
}

bool SetDIBitsToDevice(HDC dc, int x, int y, int width, int height, const std::uint8_t* pixels, int stride) {
    auto& thread = CurrentThread();
    const HWND window = static_cast<HWND>(dc);
    detail::XConnection* server = thread.OpenConnection();
    // Since the handle is looked up in the calling thread's windows, drawing from another thread
    // fails here.
    if (dc == 0 || thread.Find(window) == nullptr || server == nullptr)
        return Fail(ERROR_INVALID_WINDOW_HANDLE, false);
    return server->PutPixels(window, x, y, width, height, pixels, stride);
}

bool DrawBitmap(HDC dc, int x, int y, const TBitmap& bitmap) {
    const TPixelBuffer pixels = bitmap.PixelBuffer();
    if (pixels.Data == nullptr) return true;  // an empty bitmap has nothing to show
    return SetDIBitsToDevice(dc, x, y, pixels.Width, pixels.Height, pixels.Data, pixels.Stride);
}
