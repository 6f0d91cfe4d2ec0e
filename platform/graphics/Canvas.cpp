// What a canvas does the same way on both systems; its drawing is in posix/ and win/.
#include "platform/graphics/Canvas.h"

#include <cstring>

#include "platform/graphics/Bitmap.h"

detail::TBitmapImage& TCanvas::ImageOf(const TBitmap& bitmap) {
    return *bitmap.FImage;
}

TColor TCanvas::Pixel(int x, int y) const {
    const TPixelBuffer pixels = FOwner.PixelBuffer();
    if (x < 0 || y < 0 || x >= pixels.Width || y >= pixels.Height) return clNone;
    std::uint32_t value;  // 0x00RRGGBB in the machine's byte order
    std::memcpy(&value, pixels.Data + static_cast<std::ptrdiff_t>(y) * pixels.Stride + x * 4, sizeof value);
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}
