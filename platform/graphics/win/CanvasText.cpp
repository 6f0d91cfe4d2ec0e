// Text on a canvas over GDI: measuring, TextOutW and DrawTextW, with the
// texts turned into UTF-16 at the call.

#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/win/GdiBitmap.h"
#include "platform/sysutils/win/WideText.h"

using namespace detail;

namespace {

SIZE Extent(const TBitmapImage& image, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(image.Dc(), text.data(), static_cast<int>(text.size()), &size);
    return size;
}

// Selects the font and the colours of the next text: the font's, and behind it
// `background` when the brush is solid (nullptr: a clear brush).
void PrepareText(TBitmapImage& image, const TFont& font, const TColor* background) {
    image.SelectFont(font);
    SetTextColor(image.Dc(), ColorToRGB(font.Color));
    SetBkMode(image.Dc(), background != nullptr ? OPAQUE : TRANSPARENT);
    if (background != nullptr) SetBkColor(image.Dc(), *background);
}

}  // namespace

int TCanvas::TextWidth(std::string_view text) {
    TBitmapImage& image = ImageOf(FOwner);
    image.SelectFont(Font);
    return Extent(image, Utf8ToWide(text)).cx;
}

int TCanvas::TextHeight(std::string_view text) {
    TBitmapImage& image = ImageOf(FOwner);
    image.SelectFont(Font);
    return Extent(image, Utf8ToWide(text)).cy;
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    TBitmapImage& image = ImageOf(FOwner);
    if (!image.HasPixels()) return;
    const TColor background = BrushColor();
    PrepareText(image, Font, Brush.Style == TBrushStyle::bsSolid ? &background : nullptr);
    const std::wstring wide = Utf8ToWide(text);
    TextOutW(image.Dc(), x, y, wide.data(), static_cast<int>(wide.size()));
}

int TCanvas::DrawText(std::string_view text, TRect& rect, unsigned flags) {
    TBitmapImage& image = ImageOf(FOwner);
    const TColor background = BrushColor();
    PrepareText(image, Font, Brush.Style == TBrushStyle::bsSolid ? &background : nullptr);
    const std::wstring wide = Utf8ToWide(text);
    winapi::RECT area{rect.Left, rect.Top, rect.Right, rect.Bottom};
    // "&" is a letter like any other, as on Linux, not the mark of an underlined one.
    const unsigned systemFlags = flags | DT_NOPREFIX;
    const bool measureOnly = (flags & DT_CALCRECT) != 0 || !image.HasPixels() || rect.IsEmpty();
    const int height = DrawTextW(image.Dc(), wide.data(), static_cast<int>(wide.size()), &area,
                                 measureOnly ? systemFlags | DT_CALCRECT : systemFlags);
    if (flags & DT_CALCRECT) {
        rect.Right = area.right;
        rect.Bottom = area.bottom;
    }
    return height;
}
