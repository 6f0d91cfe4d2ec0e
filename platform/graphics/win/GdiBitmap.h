#pragma once

// The pixels of a bitmap on Windows: a 32-bit top-down DIB section selected
// into a memory device context, with the font its canvas writes with. Serves
// the Windows code of the platform (the drawing layer, and the windowing layer
// that copies bitmaps onto windows).

#include <cstdint>
#include <string>

#include "platform/graphics/GraphicsObjects.h"
#include "platform/sysutils/win/WinApi.h"

namespace detail {

// Owns a GDI object (a bitmap, a font) and deletes it when it goes. Movable.
class TGdiObject {
public:
    explicit TGdiObject(HGDIOBJ object = nullptr) noexcept : object_(object) {}
    TGdiObject(TGdiObject&& other) noexcept : object_(other.Release()) {}
    TGdiObject& operator=(TGdiObject&& other) noexcept;
    ~TGdiObject() { Reset(); }
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;

    HGDIOBJ Get() const noexcept { return object_; }
    HGDIOBJ Release() noexcept;
    void Reset(HGDIOBJ object = nullptr) noexcept;

private:
    HGDIOBJ object_;
};

// A memory device context, with a DIB section once the bitmap has a size. Its
// own first objects are put back before the ones it drew with are deleted.
struct TBitmapImage {
    // A device context without pixels, which can measure text.
    TBitmapImage();
    ~TBitmapImage();
    TBitmapImage(const TBitmapImage&) = delete;
    TBitmapImage& operator=(const TBitmapImage&) = delete;

    HDC Dc() const { return dc_; }
    bool HasPixels() const { return bits_ != nullptr; }
    std::uint8_t* Bits() const { return bits_; }
    int Stride() const { return stride_; }

    // Gives the context a white DIB section of that size; throws Exception when
    // the system cannot make one.
    void MakePixels(int width, int height);
    // Selects the font that `font` describes, made once and kept while the
    // description stays the same; throws Exception when no font can be had.
    void SelectFont(const TFont& font);

private:
    HDC dc_ = nullptr;
    HGDIOBJ firstBitmap_ = nullptr;
    HGDIOBJ firstFont_ = nullptr;
    TGdiObject bitmap_;
    TGdiObject font_;
    std::uint8_t* bits_ = nullptr;
    int stride_ = 0;
    // What the selected font was made from: face, height in pixels, style.
    std::wstring fontFace_;
    int fontHeight_ = 0;
    TFontStyles fontStyle_ = 0;
};

}  // namespace detail
