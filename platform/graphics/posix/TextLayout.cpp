/*
 * Turns a font and UTF-8 text into a pango layout that can be measured, wrapped and drawn through
 * cairo. The constructor sets up graphics and rendering options first, then the font, decorations
 * and text. WrapTo changes the line breaks, so it has to come before any measuring or drawing that
 * should reflect them. The colour is not part of the layout: each drawing call brings its own.
 */
#include "platform/graphics/posix/TextLayout.h"

#include <algorithm>
#include <climits>

#include "platform/graphics/GraphicsInit.h"

namespace detail {

namespace {

constexpr double kPixelsPerInch = 96.0;
constexpr int kLargestFontPixels = 2000;  // keeps absurd sizes from exhausting memory

// The rendering every canvas uses, so text looks (and measures) the same on
// every thread and every display: grey-scale smoothing, whole-pixel metrics.
FontOptionsPtr TextOptions() {
    FontOptionsPtr options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
    return options;
}

FontDescriptionPtr DescriptionOf(const TFont& font) {
    FontDescriptionPtr description(pango_font_description_new());
    pango_font_description_set_family(description.get(), FamilyListFor(font.Name).c_str());
    const int pixels = std::clamp(font.PixelHeight(), 1, kLargestFontPixels);
    // An absolute size is in device units, so the context's resolution does not scale it again: 13
    // pixels are passed as 13 * 1024 = 13312.
    pango_font_description_set_absolute_size(description.get(), pixels * PANGO_SCALE);
    pango_font_description_set_weight(description.get(),
                                      (font.Style & fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(),
                                     (font.Style & fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return description;
}

AttrListPtr DecorationsOf(const TFont& font) {
    AttrListPtr attributes(pango_attr_list_new());
    // A new attribute covers the whole text by default, and the list takes ownership of it, so
    // nothing is freed here.
    if (font.Style & fsUnderline)
        pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.Style & fsStrikeOut)
        pango_attr_list_insert(attributes.get(), pango_attr_strikethrough_new(TRUE));
    return attributes;
}

// Pango refuses invalid UTF-8; such bytes are shown as replacement characters.
void SetText(PangoLayout* layout, std::string_view text) {
    // Pango counts bytes in an int. Repair can turn one bad byte into the three of U+FFFD, so a
    // quarter of INT_MAX keeps the result within range. A cut in mid-character leaves invalid
    // UTF-8 and takes the repair path.
    const auto length = static_cast<gssize>(std::min<std::size_t>(text.size(), INT_MAX / 4));
    if (g_utf8_validate(text.data(), length, nullptr)) {
        pango_layout_set_text(layout, text.data(), static_cast<int>(length));
        return;
    }
    const GCharPtr valid(g_utf8_make_valid(text.data(), length));
    pango_layout_set_text(layout, valid.get(), -1);
}

void SetSourceColor(cairo_t* cr, TColor color) {
    const TColor rgb = ColorToRGB(color);
    cairo_set_source_rgb(cr, GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0);
}

PangoRectangle LogicalExtents(PangoLayout* layout) {
    PangoRectangle logical{};
    // Logical extents follow the font's line height and advances, not the ink, so "a" and "g"
    // measure equally high.
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return logical;
}

}  // namespace

TTextLayout::TTextLayout(cairo_t* cr, const TFont& font, std::string_view text) {
    InitializeGraphics();
    FontOptionsPtr options = TextOptions();
    cairo_set_font_options(cr, options.get());
    FLayout.reset(pango_cairo_create_layout(cr));
    PangoContext* context = pango_layout_get_context(FLayout.get());
    pango_cairo_context_set_resolution(context, kPixelsPerInch);
    pango_cairo_context_set_font_options(context, options.get());
    // The context was changed after the layout was made from it, so the layout must drop whatever
    // it derived from the old settings.
    pango_layout_context_changed(FLayout.get());

    FontDescriptionPtr description = DescriptionOf(font);
    pango_layout_set_font_description(FLayout.get(), description.get());
    AttrListPtr decorations = DecorationsOf(font);
    pango_layout_set_attributes(FLayout.get(), decorations.get());
    SetText(FLayout.get(), text);
}

void TTextLayout::WrapTo(int width, TTextAlign align) {
    // A negative width would switch wrapping off in pango, hence the minimum of 1; 100 pixels
    // become 102400 units.
    pango_layout_set_width(FLayout.get(), std::max(width, 1) * PANGO_SCALE);
    // A single word wider than the limit is not split, so Width() can exceed `width`.
    pango_layout_set_wrap(FLayout.get(), PANGO_WRAP_WORD);
    const PangoAlignment alignment = align == TTextAlign::Left    ? PANGO_ALIGN_LEFT
                                     : align == TTextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                  : PANGO_ALIGN_CENTER;
    pango_layout_set_alignment(FLayout.get(), alignment);
}

int TTextLayout::Width() const {
    return LogicalExtents(FLayout.get()).width;
}
int TTextLayout::Height() const {
    return LogicalExtents(FLayout.get()).height;
}
int TTextLayout::OffsetX() const {
    return LogicalExtents(FLayout.get()).x;
}

void TTextLayout::FillLineCells(cairo_t* cr, double x, double y, TColor color) const {
    SetSourceColor(cr, color);
    const LayoutIterPtr iter(pango_layout_get_iter(FLayout.get()));
    // A layout has at least one line even for empty text, so the body may run before the first
    // advance.
    do {
        PangoRectangle line{};
        pango_layout_iter_get_line_extents(iter.get(), nullptr, &line);
        // As the first argument the rectangle is rounded outwards: an edge at 10.2 pixels becomes
        // 11, so the fill covers the partial pixel.
        pango_extents_to_pixels(&line, nullptr);
        cairo_rectangle(cr, x + line.x, y + line.y, line.width, line.height);
    } while (pango_layout_iter_next_line(iter.get()));
    cairo_fill(cr);
}

void TTextLayout::Show(cairo_t* cr, double x, double y, TColor color) const {
    SetSourceColor(cr, color);
    // The current point is the layout's top-left corner, not the baseline of its first line.
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, FLayout.get());
}

}  // namespace detail
