// Painting windows with GDI: the system's paint cycle and device contexts,
// and bitmaps copied onto a window.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/win/GdiBitmap.h"
#include "platform/windows/win/SystemWindows.h"

bool InvalidateRect(HWND window, const RECT* rect, bool erase) {
    // The system reads a null window as a request to repaint every window, so the check must come
    // first. The layer's IsWindow also turns down windows of other threads.
    if (!IsWindow(window)) return detail::Fail(ERROR_INVALID_WINDOW_HANDLE, false);
    const winapi::RECT system = rect != nullptr ? detail::ToSystemRect(*rect) : winapi::RECT{};
    // The null pointer is passed on as null, because it means the whole client area, while the
    // empty `system` rectangle would mean no area.
    return winapi::InvalidateRect(window, rect != nullptr ? &system : nullptr, erase ? TRUE : FALSE) != 0;
}

bool UpdateWindow(HWND window) {
    if (!IsWindow(window)) return detail::Fail(ERROR_INVALID_WINDOW_HANDLE, false);
    return winapi::UpdateWindow(window) != 0;
}

// Fills `paint` only on success. The system's erase flag is not handed on, and the two fields kept
// are the ones EndPaint copies back, so the caller must pass the same `paint` to both.
HDC BeginPaint(HWND window, PAINTSTRUCT& paint) {
    winapi::PAINTSTRUCT system{};
    const HDC dc = winapi::BeginPaint(window, &system);
    if (dc == nullptr) return detail::SystemFailure<HDC>(nullptr);
    paint.hdc = dc;
    paint.rcPaint = detail::FromSystemRect(system.rcPaint);
    return dc;
}

bool EndPaint(HWND window, const PAINTSTRUCT& paint) {
    // The system's EndPaint needs the device context that BeginPaint gave.
    winapi::PAINTSTRUCT system{};
    system.hdc = paint.hdc;
    system.rcPaint = detail::ToSystemRect(paint.rcPaint);
    return winapi::EndPaint(window, &system) != 0;
}

HDC GetDC(HWND window) {
    // For a null window the system would hand out the context of the whole screen; the check turns
    // that into a failure.
    const HDC dc = IsWindow(window) ? winapi::GetDC(window) : nullptr;
    return dc != nullptr ? dc : detail::Fail<HDC>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
}

int ReleaseDC(HWND window, HDC dc) {
    return dc != nullptr ? winapi::ReleaseDC(window, dc) : 0;
}

bool SetDIBitsToDevice(HDC dc, int x, int y, int width, int height, const std::uint8_t* pixels, int stride) {
    // `stride` counts bytes at four per pixel: a width of 10 needs at least 40, and 42 is refused
    // because it ends inside a pixel.
    if (dc == nullptr || pixels == nullptr || width <= 0 || height <= 0 || stride < width * 4 ||
        stride % 4 != 0)
        return detail::Fail(ERROR_INVALID_PARAMETER, false);
    // A top-down DIB as wide as the rows are long, of which the first `width` columns are copied.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // With a stride of 48 and a width of 10 the DIB is 12 pixels wide and the last 2 columns are
    // skipped. Rows of 32-bit pixels need no padding, so this width reproduces the stride exactly.
    info.bmiHeader.biWidth = stride / 4;
    // A negative height marks the first row in memory as the top one; a positive one would show
    // the picture upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The result is the number of rows set, so zero counts as failure.
    const int lines =
        winapi::SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                                  static_cast<UINT>(height), pixels, &info, DIB_RGB_COLORS);
    return lines > 0 ? true : detail::SystemFailure(false);
}

bool DrawBitmap(HDC dc, int x, int y, const TBitmap& bitmap) {
    if (bitmap.Empty()) return true;  // nothing to show
    return BitBlt(dc, x, y, bitmap.Width(), bitmap.Height(), bitmap.Native().Dc(), 0, 0, SRCCOPY)
               ? true
               : detail::SystemFailure(false);
}
