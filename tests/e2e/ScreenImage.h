#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// An RGB picture, 3 bytes a pixel, rows top to bottom.
struct TRgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgb;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    // The part at (x, y) of that size, cut to the picture's bounds.
    TRgbImage Crop(int x, int y, int width, int height) const;
    // How many different colours the picture holds; 1 for a uniform fill.
    std::size_t DistinctColours() const;
};

// Reads any picture ImageMagick understands (PNG, XWD, ...); empty when it cannot.
TRgbImage ReadPicture(const std::filesystem::path& path);
// Writes `image` as PNG; false when it cannot.
bool WritePng(const TRgbImage& image, const std::filesystem::path& path);
// The whole screen of $DISPLAY as `xwd -root` reads it, through files in `scratch`.
TRgbImage CaptureScreen(const std::filesystem::path& scratch);
// The share of pixels, 0 to 1, whose colour channels all differ by at most `tolerance`
// between two pictures of the same size; 0 when the sizes differ.
double Likeness(const TRgbImage& a, const TRgbImage& b, int tolerance = 32);
