#pragma once

// Text measured and drawn with pango in the font of a canvas. Internal.

#include <string_view>

#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/posix/CairoHandles.h"
#include "platform/graphics/posix/FontFaces.h"

namespace detail {

enum class TTextAlign { Left, Center, Right };

// One piece of text laid out for a drawing context (one line, or broken into
// lines at a width).
class TTextLayout {
public:
    TTextLayout(cairo_t* cr, const TFont& font, std::string_view text);

    // Breaks the text at blanks to `width` pixels and aligns its lines within it.
    void WrapTo(int width, TTextAlign align);

    // Extent of the laid-out text in pixels; offsetX is where the widest
    // line begins relative to the layout's origin (non-zero when aligned).
    int Width() const;
    int Height() const;
    int OffsetX() const;

    // Fills each line's cells with `color`, the layout's origin at (x, y).
    void FillLineCells(cairo_t* cr, double x, double y, TColor color) const;

    // Draws the text in `color` with the layout's origin at (x, y).
    void Show(cairo_t* cr, double x, double y, TColor color) const;

private:
    LayoutPtr FLayout;
};

}  // namespace detail
