// Text on a canvas: measuring, one-line output and DrawText.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/posix/CairoHandles.h"
#include "platform/graphics/posix/TextLayout.h"

using namespace detail;

namespace {

// A context on the bitmap, or on a scratch pixel when the bitmap is empty, so
// text can be measured before a bitmap has a size.
struct TTextContext {
    SurfacePtr Scratch;
    ContextPtr Cr;
    bool CanDraw = false;
};

TTextContext ContextFor(TBitmapImage& image) {
    TTextContext context;
    if (image.Surface) {
        context.Cr = CreateContext(image.Surface.get());
        context.CanDraw = true;
    } else {
        context.Scratch = CreateImageSurface(1, 1);
        context.Cr = CreateContext(context.Scratch.get());
    }
    return context;
}

TTextAlign AlignOf(unsigned flags) {
    if (flags & DT_CENTER) return TTextAlign::Center;
    if (flags & DT_RIGHT) return TTextAlign::Right;
    return TTextAlign::Left;
}

}  // namespace

int TCanvas::TextWidth(std::string_view text) {
    TTextContext context = ContextFor(ImageOf(FOwner));
    return TTextLayout(context.Cr.get(), Font, text).Width();
}

int TCanvas::TextHeight(std::string_view text) {
    TTextContext context = ContextFor(ImageOf(FOwner));
    return TTextLayout(context.Cr.get(), Font, text).Height();
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    TTextContext context = ContextFor(ImageOf(FOwner));
    if (!context.CanDraw) return;
    const TTextLayout layout(context.Cr.get(), Font, text);
    if (Brush.Style == TBrushStyle::bsSolid) layout.FillLineCells(context.Cr.get(), x, y, BrushColor());
    layout.Show(context.Cr.get(), x, y, Font.Color);
}

int TCanvas::DrawText(std::string_view text, TRect& rect, unsigned flags) {
    TTextContext context = ContextFor(ImageOf(FOwner));
    cairo_t* cr = context.Cr.get();
    TTextLayout layout(cr, Font, text);
    const TTextAlign align = AlignOf(flags);
    const bool wrapped = (flags & DT_WORDBREAK) && rect.Width() > 0;
    if (wrapped) layout.WrapTo(rect.Width(), align);
    const int height = layout.Height();
    if (flags & DT_CALCRECT) {
        rect.Right = rect.Left + layout.Width();
        rect.Bottom = rect.Top + height;
        return height;
    }
    if (!context.CanDraw || rect.IsEmpty()) return height;

    // A wrapped layout aligns its lines itself; a single line is placed here,
    // and may stick out on both sides when centred, to be clipped.
    int x = rect.Left;
    if (!wrapped && align == TTextAlign::Right) x = rect.Right - layout.Width();
    if (!wrapped && align == TTextAlign::Center) x = rect.Left + (rect.Width() - layout.Width()) / 2;
    cairo_rectangle(cr, rect.Left, rect.Top, rect.Width(), rect.Height());
    cairo_clip(cr);
    if (Brush.Style == TBrushStyle::bsSolid) layout.FillLineCells(cr, x, rect.Top, BrushColor());
    layout.Show(cr, x, rect.Top, Font.Color);
    return height;
}
