#include "platform/windows/posix/Button.h"

#include <memory>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/windows/posix/ThreadWindows.h"

namespace detail {
namespace {

bool Inside(const WindowRecord& button, LPARAM point) {
    const int x = static_cast<std::int16_t>(point & 0xFFFF);
    const int y = static_cast<std::int16_t>((point >> 16) & 0xFFFF);
    return x >= 0 && y >= 0 && x < button.bounds.right - button.bounds.left &&
           y < button.bounds.bottom - button.bounds.top;
}

// The drawn face of a button, kept until its look changes: the button is
// repainted on every frame of its owner, and drawing text each time is costly.
struct ButtonFace {
    TBitmap bitmap;
    bool pressed = false;
    std::string caption;
};

// Draws the face of a push button with its caption centred, sunken while held.
void DrawFace(ButtonFace& face, const WindowRecord& button, int width, int height) {
    face.bitmap.SetSize(width, height);
    face.pressed = button.pressed;
    face.caption = button.title;
    TCanvas& canvas = face.bitmap.Canvas();
    canvas.Pen.Color = button.pressed ? clBlack : clBtnShadow;
    canvas.Brush.Color = clBtnFace;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Rectangle(0, 0, width, height);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font.Color = clBtnText;
    const int shift = button.pressed ? 1 : 0;
    const int textHeight = canvas.TextHeight(button.title);
    TRect area{shift, (height - textHeight) / 2 + shift, width + shift, height};
    canvas.DrawText(button.title, area, DT_CENTER);
}

// The face kept with the button's record, made on first use.
ButtonFace& FaceOf(WindowRecord& button) {
    if (!button.classData) button.classData = std::make_shared<ButtonFace>();
    return *static_cast<ButtonFace*>(button.classData.get());
}

void PaintButton(HWND window, WindowRecord& button) {
    const int width = button.bounds.right - button.bounds.left;
    const int height = button.bounds.bottom - button.bounds.top;
    ButtonFace& face = FaceOf(button);
    if (face.bitmap.Width() != width || face.bitmap.Height() != height || face.pressed != button.pressed ||
        face.caption != button.title)
        DrawFace(face, button, width, height);
    const TPixelBuffer pixels = face.bitmap.PixelBuffer();
    HDC dc = GetDC(window);
    SetDIBitsToDevice(dc, 0, 0, pixels.Width, pixels.Height, pixels.Data, pixels.Stride);
    ReleaseDC(window, dc);
}

}  // namespace

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* button = CurrentThread().Find(window);
    if (button == nullptr) return 0;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(window, paint);
            try {
                PaintButton(window, *button);
            } catch (...) {
                // A face that cannot be drawn leaves the background; the button still works.
            }
            EndPaint(window, paint);
            return 0;
        }
        case WM_LBUTTONDOWN:
            button->pressed = true;
            InvalidateRect(window, nullptr, false);
            return 0;
        case WM_LBUTTONUP: {
            const bool click = button->pressed && Inside(*button, lParam);
            button->pressed = false;
            InvalidateRect(window, nullptr, false);
            if (click)
                SendMessage(button->parent, WM_COMMAND,
                            (BN_CLICKED << 16) | static_cast<WPARAM>(button->id & 0xFFFF),
                            static_cast<LPARAM>(window));
            return 0;
        }
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace detail
