#pragma once

#include <mutex>
#include <string_view>

#include "platform/graphics/GraphicsObjects.h"

class TBitmap;
namespace detail {
struct TBitmapImage;
}

// Flags of TCanvas::DrawText.
constexpr unsigned DT_LEFT = 0;
constexpr unsigned DT_CENTER = 1;
constexpr unsigned DT_RIGHT = 2;
constexpr unsigned DT_WORDBREAK = 16;
constexpr unsigned DT_CALCRECT = 1024;

// The drawing surface of one bitmap, with the pen, brush and font it draws
// with. Coordinates are pixels from the bitmap's top-left corner; drawing
// outside the bitmap is clipped. One thread at a time may draw: threads that
// share a bitmap serialise through Lock/Unlock. Text is UTF-8.
class TCanvas {
public:
    TFont Font;
    TBrush Brush;
    TPen Pen;

    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Outlines the rectangle with the pen and fills its inside with the brush;
    // the outline lies on the rectangle's outermost pixels.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }

    // Fills the rectangle with the brush, without an outline.
    void FillRect(const TRect& rect);

    // Width and height in pixels of `text` on one line in the present font.
    int TextWidth(std::string_view text);
    int TextHeight(std::string_view text);

    // Draws `text` on one line with its top-left corner at (x, y); a solid
    // brush fills the text's cells first.
    void TextOut(int x, int y, std::string_view text);

    // Draws `text` in `rect`, clipped to it, aligned by DT_LEFT, DT_CENTER or
    // DT_RIGHT and broken at blanks to the rectangle's width with DT_WORDBREAK.
    // With DT_CALCRECT nothing is drawn: `rect` gets the text's extent (right and
    // bottom change). Returns the text's height in pixels.
    int DrawText(std::string_view text, TRect& rect, unsigned flags);

    // Copies the whole of `source` with its top-left corner at (x, y).
    void Draw(int x, int y, const TBitmap& source);

    // The colour of one pixel (0x00BBGGRR), clNone outside the bitmap.
    TColor Pixel(int x, int y) const;

    // Re-entrant lock that keeps other threads from drawing meanwhile.
    void Lock() { FLock.lock(); }
    void Unlock() { FLock.unlock(); }
    bool TryLock() { return FLock.try_lock(); }

private:
    friend class TBitmap;
    explicit TCanvas(TBitmap& owner) : FOwner(owner) {}
    // The brush colour as drawn; "no colour" fills like a window.
    TColor BrushColor() const { return ColorToRGB(Brush.Color, clWindow); }
    // The pixels of a bitmap; empty bitmaps have no surface.
    static detail::TBitmapImage& ImageOf(const TBitmap& bitmap);

    TBitmap& FOwner;
    std::recursive_mutex FLock;
};
