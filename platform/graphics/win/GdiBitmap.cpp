#include "platform/graphics/win/GdiBitmap.h"

#include <algorithm>
#include <utility>

#include "platform/graphics/win/FontFaces.h"
#include "platform/sysutils/Exception.h"

namespace detail {
namespace {

constexpr int kLargestFontPixels = 2000;  // keeps absurd sizes from exhausting memory

[[noreturn]] void ThrowSystemFailure(const std::string& what) {
    throw Exception(what + ": " + SysErrorMessage(winapi::LastError()));
}

}  // namespace

TGdiObject& TGdiObject::operator=(TGdiObject&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
}

HGDIOBJ TGdiObject::Release() noexcept {
    return std::exchange(object_, nullptr);
}

void TGdiObject::Reset(HGDIOBJ object) noexcept {
    if (object_ != nullptr) DeleteObject(object_);
    object_ = object;
}

TBitmapImage::TBitmapImage() : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_ == nullptr) ThrowSystemFailure("Cannot make a device context for a bitmap");
}

TBitmapImage::~TBitmapImage() {
    // An object selected into a context cannot be deleted: the context's own go back first.
    if (firstBitmap_ != nullptr) SelectObject(dc_, firstBitmap_);
    if (firstFont_ != nullptr) SelectObject(dc_, firstFont_);
    bitmap_.Reset();
    font_.Reset();
    DeleteDC(dc_);
}

void TBitmapImage::MakePixels(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: the first row is the top one
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    TGdiObject section(CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (section.Get() == nullptr || bits == nullptr)
        ThrowSystemFailure("Cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                           " bitmap");
    HGDIOBJ previous = SelectObject(dc_, section.Get());
    if (firstBitmap_ == nullptr) firstBitmap_ = previous;
    bitmap_ = std::move(section);
    bits_ = static_cast<std::uint8_t*>(bits);
    stride_ = width * 4;  // rows of 32-bit pixels need no padding
    PatBlt(dc_, 0, 0, width, height, WHITENESS);
}

void TBitmapImage::SelectFont(const TFont& font) {
    const std::wstring face = InstalledFace(font.Name);
    const int height = std::clamp(font.PixelHeight(), 1, kLargestFontPixels);
    const TFontStyles style = font.Style & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
    if (font_.Get() != nullptr && face == fontFace_ && height == fontHeight_ && style == fontStyle_) return;
    LOGFONTW description{};
    description.lfHeight = -height;  // negative: the em height, as a size in points gives it
    description.lfWeight = (style & fsBold) ? FW_BOLD : FW_NORMAL;
    description.lfItalic = (style & fsItalic) ? TRUE : FALSE;
    description.lfUnderline = (style & fsUnderline) ? TRUE : FALSE;
    description.lfStrikeOut = (style & fsStrikeOut) ? TRUE : FALSE;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    // Grey-scale smoothing, as on Linux: no colour fringes of ClearType in the pixels.
    description.lfQuality = ANTIALIASED_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    TGdiObject made(CreateFontIndirectW(&description));
    if (made.Get() == nullptr) ThrowSystemFailure("Cannot make the font");
    HGDIOBJ previous = SelectObject(dc_, made.Get());
    if (firstFont_ == nullptr) firstFont_ = previous;
    font_ = std::move(made);  // the font it replaces is no longer selected
    fontFace_ = face;
    fontHeight_ = height;
    fontStyle_ = style;
}

}  // namespace detail
