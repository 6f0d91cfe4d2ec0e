// Bitmaps over GDI DIB sections; pixels move between them with BitBlt.

#include "platform/graphics/Bitmap.h"

#include <algorithm>

#include "platform/graphics/win/GdiBitmap.h"
#include "platform/graphics/win/PngFile.h"
#include "platform/sysutils/Exception.h"

using namespace detail;

namespace {

// Copies the top-left `width` by `height` pixels of `source` onto `target` at (0, 0).
void CopyPixels(const TBitmapImage& target, const TBitmapImage& source, int width, int height) {
    BitBlt(target.Dc(), 0, 0, width, height, source.Dc(), 0, 0, SRCCOPY);
}

}  // namespace

TBitmap::TBitmap() : FImage(std::make_unique<TBitmapImage>()), FCanvas(*this) {}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight) return;
    auto image = std::make_unique<TBitmapImage>();
    if (width > 0 && height > 0) {
        image->MakePixels(width, height);
        if (FImage->HasPixels())
            CopyPixels(*image, *FImage, std::min(width, FWidth), std::min(height, FHeight));
    }
    FImage = std::move(image);
    FWidth = width;
    FHeight = height;
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this) return;
    // A bitmap of the same size is overwritten in place: the progress window
    // assigns its background on every frame.
    if (FImage->HasPixels() && source.FImage->HasPixels() && FWidth == source.FWidth &&
        FHeight == source.FHeight) {
        CopyPixels(*FImage, *source.FImage, FWidth, FHeight);
        return;
    }
    auto image = std::make_unique<TBitmapImage>();
    if (source.FImage->HasPixels()) {
        image->MakePixels(source.FWidth, source.FHeight);
        CopyPixels(*image, *source.FImage, source.FWidth, source.FHeight);
    }
    FImage = std::move(image);
    FWidth = source.FWidth;
    FHeight = source.FHeight;
}

TPixelBuffer TBitmap::PixelBuffer() const {
    if (!FImage->HasPixels()) return {};
    GdiFlush();  // drawing this thread has batched reaches the pixels first
    return TPixelBuffer{FImage->Bits(), FImage->Stride(), FWidth, FHeight};
}

void TBitmap::WritePng(const std::string& path) const {
    if (!FImage->HasPixels()) throw Exception("Cannot save an empty bitmap to " + path);
    try {
        WritePngFile(path, PixelBuffer());
    } catch (const Exception& failure) {
        throw Exception("Cannot save the bitmap to " + path + ": " + failure.Message());
    }
}
