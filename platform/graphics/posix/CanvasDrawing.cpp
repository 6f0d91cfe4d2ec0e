// Shapes and copies on a canvas over cairo.
#include <algorithm>
#include <utility>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/posix/CairoHandles.h"

using namespace detail;

namespace {

// Resolves the colour first, so that a system colour such as clWindow has real components, then
// scales each from 0..255 to cairo's 0..1. With no fallback given, clNone and clDefault end as the
// window text colour.
void SetSourceColor(cairo_t* cr, TColor color) {
    const TColor rgb = ColorToRGB(color);
    cairo_set_source_rgb(cr, GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0);
}

// Fills whole pixels; an empty rectangle fills nothing.
void FillPixels(cairo_t* cr, const TRect& rect, TColor color) {
    if (rect.IsEmpty()) return;
    SetSourceColor(cr, color);
    cairo_rectangle(cr, rect.Left, rect.Top, rect.Width(), rect.Height());
    cairo_fill(cr);
}

// Puts the edges in ascending order. Without this, a rectangle given from bottom right to top left
// would count as empty and FillPixels would skip it.
TRect Normalized(int left, int top, int right, int bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    return TRect{left, top, right, bottom};
}

// The result may have its edges crossed when `by` exceeds half a side; FillPixels treats that as
// empty.
TRect Inset(const TRect& rect, int by) {
    return TRect{rect.Left + by, rect.Top + by, rect.Right - by, rect.Bottom - by};
}

// A context for filling whole pixels, or none for an empty bitmap.
ContextPtr PixelContext(TBitmapImage& image) {
    if (!image.Surface) return nullptr;
    ContextPtr cr = CreateContext(image.Surface.get());
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    return cr;
}

}  // namespace

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    ContextPtr cr = PixelContext(ImageOf(FOwner));
    if (!cr) return;
    const TRect outer = Normalized(left, top, right, bottom);
    const bool outlined = Pen.Style == TPenStyle::psSolid && Pen.Width > 0;
    const bool filled = Brush.Style == TBrushStyle::bsSolid;
    // Without an outline the brush covers the whole rectangle, including the pixels the pen would
    // have taken.
    if (!outlined) {
        if (filled) FillPixels(cr.get(), outer, BrushColor());
        return;
    }
    // Caps the pen at half the shorter side, rounded up. A 5 by 9 rectangle with a pen of 4 gets w
    // = 3; the inner rectangle then runs from 3 to 2 across, is empty, and the pen covers
    // everything.
    const int w = std::min(Pen.Width, (std::min(outer.Width(), outer.Height()) + 1) / 2);
    const TRect inner = Inset(outer, w);
    if (filled) {
        // The pen colour fills the whole area and the brush then covers the inside, which leaves a
        // frame w pixels wide.
        FillPixels(cr.get(), outer, Pen.Color);
        FillPixels(cr.get(), inner, BrushColor());
        return;
    }
    // A clear brush: the four edges only.
    FillPixels(cr.get(), {outer.Left, outer.Top, outer.Right, inner.Top}, Pen.Color);
    FillPixels(cr.get(), {outer.Left, inner.Bottom, outer.Right, outer.Bottom}, Pen.Color);
    // The top and bottom strips already span the full width, so the side strips take only the rows
    // between them, and none if the pen fills the height.
    FillPixels(cr.get(), {outer.Left, inner.Top, inner.Left, inner.Bottom}, Pen.Color);
    FillPixels(cr.get(), {inner.Right, inner.Top, outer.Right, inner.Bottom}, Pen.Color);
}

void TCanvas::FillRect(const TRect& rect) {
    if (Brush.Style != TBrushStyle::bsSolid) return;
    ContextPtr cr = PixelContext(ImageOf(FOwner));
    if (cr) FillPixels(cr.get(), Normalized(rect.Left, rect.Top, rect.Right, rect.Bottom), BrushColor());
}

void TCanvas::Draw(int x, int y, const TBitmap& source) {
    TBitmapImage& target = ImageOf(FOwner);
    TBitmapImage& from = ImageOf(source);
    if (!target.Surface || !from.Surface) return;
    // Drawing a bitmap onto itself goes through a copy, since the areas overlap.
    SurfacePtr copy;
    cairo_surface_t* sourceSurface = from.Surface.get();
    // The copy has to be complete before the target is touched, as the drawing below would
    // otherwise read pixels it had already replaced.
    if (&source == &FOwner) {
        copy = CreateImageSurface(source.Width(), source.Height());
        ContextPtr copier = CreateContext(copy.get());
        cairo_set_source_surface(copier.get(), sourceSurface, 0, 0);
        cairo_paint(copier.get());
        sourceSurface = copy.get();
    }
    ContextPtr cr = PixelContext(target);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), sourceSurface, x, y);
    // Keeps the SOURCE operator from clearing the target around the copied area. Parts outside the
    // target are clipped: x = -10 shows the source from its column 10 on.
    cairo_rectangle(cr.get(), x, y, source.Width(), source.Height());
    cairo_fill(cr.get());
}
