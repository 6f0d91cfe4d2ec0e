#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/Canvas.h"

namespace detail {
struct TBitmapImage;
}

// A bitmap's pixels as they lie in memory, for copying them to a window:
// rows of Width 32-bit pixels, Stride bytes apart, each pixel the bytes blue,
// green, red, unused (0x00RRGGBB as a little-endian 32-bit value).
struct TPixelBuffer {
    const std::uint8_t* Data = nullptr;
    int Stride = 0;
    int Width = 0;
    int Height = 0;
};

// An opaque off-screen bitmap with its canvas. A new bitmap is empty (0 by 0).
// Not copyable: Assign copies another bitmap's size and pixels.
class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }

    // Resizes the bitmap; pixels inside both sizes are kept, new ones are white.
    // Negative sizes count as 0. Throws Exception when the memory cannot be had.
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, FHeight); }
    void SetHeight(int height) { SetSize(FWidth, height); }

    // The canvas that draws on this bitmap.
    TCanvas& Canvas() { return FCanvas; }
    const TCanvas& Canvas() const { return FCanvas; }

    // Makes this bitmap a copy of `source` (size and pixels).
    void Assign(const TBitmap& source);

    // The pixels for reading; valid until the bitmap is drawn on or resized.
    TPixelBuffer PixelBuffer() const;

    // Saves the bitmap as a PNG file. Throws Exception on failure.
    void WritePng(const std::string& path) const;

    // The system's image behind the bitmap, for the platform's own system code:
    // a cairo surface on Linux (posix/CairoHandles.h), a DIB section selected
    // into a memory device context on Windows (win/GdiBitmap.h).
    const detail::TBitmapImage& Native() const { return *FImage; }

private:
    friend class TCanvas;

    std::unique_ptr<detail::TBitmapImage> FImage;
    int FWidth = 0;
    int FHeight = 0;
    TCanvas FCanvas;
};
