#pragma once

// PNG files of bitmaps on Windows, where no PNG library is at hand. Internal.

#include <string>

#include "platform/graphics/Bitmap.h"

namespace detail {

// Writes the pixels as an 8-bit RGB PNG file, its image data deflated in
// stored blocks (uncompressed: a frame is small, and this needs no zlib).
// Throws Exception (EFCreateError, EWriteError) when the file cannot be written.
void WritePngFile(const std::string& path, const TPixelBuffer& pixels);

}  // namespace detail
