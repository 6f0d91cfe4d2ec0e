// Shapes and copies on a canvas over GDI: whole pixels filled with the
// device context's own brush, bitmaps copied with BitBlt.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/win/GdiBitmap.h"

using namespace detail;

namespace {

// Fills whole pixels; an empty rectangle fills nothing.
void FillPixels(const TBitmapImage& image, const TRect& rect, TColor color) {
    if (rect.IsEmpty()) return;
    // The stock DC_BRUSH takes its colour from the device context, so the colour is set before the
    // fill and no brush has to be made or deleted.
    SetDCBrushColor(image.Dc(), ColorToRGB(color));
    // GDI leaves out the right and bottom edges: 0 to 10 fills pixels 0 to 9.
    const winapi::RECT area{rect.Left, rect.Top, rect.Right, rect.Bottom};
    ::FillRect(image.Dc(), &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Accepts corners in either order: (10, 8, 2, 3) becomes (2, 3, 10, 8), so width and height are
// never negative.
TRect Normalized(int left, int top, int right, int bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    return TRect{left, top, right, bottom};
}

TRect Inset(const TRect& rect, int by) {
    return TRect{rect.Left + by, rect.Top + by, rect.Right - by, rect.Bottom - by};
}

}  // namespace

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    const TBitmapImage& image = ImageOf(FOwner);
    if (!image.HasPixels()) return;
    const TRect outer = Normalized(left, top, right, bottom);
    const bool outlined = Pen.Style == TPenStyle::psSolid && Pen.Width > 0;
    const bool filled = Brush.Style == TBrushStyle::bsSolid;
    if (!outlined) {
        if (filled) FillPixels(image, outer, BrushColor());
        return;
    }
    // The outline lies inside the rectangle, at most half the shorter side thick, rounded up. For
    // 20 by 7 pixels and a pen of 10, w is (7 + 1) / 2 = 4: the top edge takes rows 0 to 3 and the
    // bottom edge rows 3 to 6, so no gap remains.
    const int w = std::min(Pen.Width, (std::min(outer.Width(), outer.Height()) + 1) / 2);
    const TRect inner = Inset(outer, w);
    if (filled) {
        // The pen's colour goes over the whole area first; the brush then covers all but a border
        // of w pixels, so this order matters.
        FillPixels(image, outer, Pen.Color);
        FillPixels(image, inner, BrushColor());
        return;
    }
    // A clear brush: the four edges only.
    FillPixels(image, {outer.Left, outer.Top, outer.Right, inner.Top}, Pen.Color);
    FillPixels(image, {outer.Left, inner.Bottom, outer.Right, outer.Bottom}, Pen.Color);
    // The side edges run only between the top and bottom ones, which already include the corners.
    FillPixels(image, {outer.Left, inner.Top, inner.Left, inner.Bottom}, Pen.Color);
    FillPixels(image, {inner.Right, inner.Top, outer.Right, inner.Bottom}, Pen.Color);
}

void TCanvas::FillRect(const TRect& rect) {
    if (Brush.Style != TBrushStyle::bsSolid) return;
    const TBitmapImage& image = ImageOf(FOwner);
    if (image.HasPixels())
        FillPixels(image, Normalized(rect.Left, rect.Top, rect.Right, rect.Bottom), BrushColor());
}

void TCanvas::Draw(int x, int y, const TBitmap& source) {
    const TBitmapImage& target = ImageOf(FOwner);
    const TBitmapImage& from = ImageOf(source);
    if (!target.HasPixels() || !from.HasPixels()) return;
    if (&source != &FOwner) {
        BitBlt(target.Dc(), x, y, source.Width(), source.Height(), from.Dc(), 0, 0, SRCCOPY);
        return;
    }
    // Drawing a bitmap onto itself goes through a copy, since the areas overlap.
    TBitmapImage copy;
    // The copy takes the full source before the target changes, and its destructor frees it on
    // return.
    copy.MakePixels(source.Width(), source.Height());
    BitBlt(copy.Dc(), 0, 0, source.Width(), source.Height(), from.Dc(), 0, 0, SRCCOPY);
    BitBlt(target.Dc(), x, y, source.Width(), source.Height(), copy.Dc(), 0, 0, SRCCOPY);
}
