/*
 * Keeps a bitmap's pixels in a cairo image surface that exists only while both sides are above
 * zero; a null surface stands for an empty bitmap, and the methods test for it before using the
 * pixels. A new surface is built completely before it replaces the old one and the size fields
 * change, so an Exception on the way leaves the bitmap as it was.
 */
#include "platform/graphics/Bitmap.h"

#include <algorithm>

#include "platform/graphics/posix/CairoHandles.h"
#include "platform/sysutils/Exception.h"

using namespace detail;

namespace {

// Copies `source` onto `target` at (0, 0), replacing what is there; pixels of
// `target` beyond `source` stay as they are.
void CopySurface(cairo_surface_t* target, cairo_surface_t* source) {
    ContextPtr cr = CreateContext(target);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), source, 0, 0);
    // Limits the fill to the source's area. With the SOURCE operator, painting the whole target
    // would also wipe the pixels beyond it, such as the white margin SetSize has just painted.
    cairo_rectangle(cr.get(), 0, 0, cairo_image_surface_get_width(source),
                    cairo_image_surface_get_height(source));
    cairo_fill(cr.get());
}

void PaintWhite(cairo_surface_t* target) {
    ContextPtr cr = CreateContext(target);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
}

}  // namespace

TBitmap::TBitmap() : FImage(std::make_unique<TBitmapImage>()), FCanvas(*this) {}

// Defined here because the header only declares TBitmapImage, and unique_ptr needs the complete
// type to delete it.
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight) return;
    SurfacePtr surface;
    if (width > 0 && height > 0) {
        surface = CreateImageSurface(width, height);
        // White goes on first and the old pixels on top: growing from 10x10 to 20x10 leaves the
        // right half white.
        PaintWhite(surface.get());
        if (FImage->Surface) CopySurface(surface.get(), FImage->Surface.get());
    }
    FImage->Surface = std::move(surface);
    FWidth = width;
    FHeight = height;
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this) return;
    // A surface of the same size is overwritten in place: the progress window
    // assigns its background on every frame.
    if (FImage->Surface && source.FImage->Surface && FWidth == source.FWidth && FHeight == source.FHeight) {
        CopySurface(FImage->Surface.get(), source.FImage->Surface.get());
        return;
    }
    SurfacePtr surface;
    if (source.FImage->Surface) {
        surface = CreateImageSurface(source.FWidth, source.FHeight);
        CopySurface(surface.get(), source.FImage->Surface.get());
    }
    FImage->Surface = std::move(surface);
    FWidth = source.FWidth;
    FHeight = source.FHeight;
}

TPixelBuffer TBitmap::PixelBuffer() const {
    cairo_surface_t* surface = FImage->Surface.get();
    // An empty bitmap gives null Data and 0 by 0, even if one of its sides is not 0.
    if (!surface) return {};
    // Cairo must finish pending drawing before its memory is read directly.
    cairo_surface_flush(surface);
    return TPixelBuffer{cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
                        FWidth, FHeight};
}

void TBitmap::WritePng(const std::string& path) const {
    if (!FImage->Surface) throw Exception("Cannot save an empty bitmap to " + path);
    const cairo_status_t status = cairo_surface_write_to_png(FImage->Surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw Exception("Cannot save the bitmap to " + path + ": " + cairo_status_to_string(status));
    }
}
