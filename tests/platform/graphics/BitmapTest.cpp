/*
 * Checks drawing, copying, resizing and PNG writing of bitmaps by reading the results back, mostly
 * pixel by pixel. FillPattern supplies a source whose colours encode the position, so a pixel that
 * lands in the wrong place shows up as a wrong colour. Tests of copies change one bitmap
 * afterwards and look at the other, or keep an untouched copy to compare with.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/sysutils/Exception.h"
#include "tests/platform/graphics/InkBox.h"

namespace {

// A 4 by 3 bitmap whose every pixel has its own colour.
void FillPattern(TBitmap& bitmap) {
    bitmap.SetSize(4, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Column and row go into red and green: pixel (3, 2) becomes RGB(13, 22, 7), the value
            // later tests expect.
            bitmap.Canvas().Brush.Color =
                RGB(static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(20 + y), 7);
            // FillRect leaves out the right and bottom edges, so this rectangle covers exactly one
            // pixel.
            bitmap.Canvas().FillRect(Rect(x, y, x + 1, y + 1));
        }
    }
}

struct DrawCase {
    int x, y;
};

class DrawTest : public testing::TestWithParam<DrawCase> {};

TEST_P(DrawTest, CopiesEveryPixelAndClipsAtTheEdges) {
    const auto [dx, dy] = GetParam();
    TBitmap source;
    FillPattern(source);
    TBitmap target;
    MakeWhite(target, 8, 6);
    target.Canvas().Draw(dx, dy, source);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            // At offset (-2, -1) target pixel (0, 0) must show source pixel (2, 1); at (6, 4) only
            // columns 6 and 7 of rows 4 and 5 are covered. Outside the copy the white background
            // must be left alone.
            const bool inside = x >= dx && x < dx + 4 && y >= dy && y < dy + 3;
            const TColor expected = inside ? source.Canvas().Pixel(x - dx, y - dy) : clWhite;
            ASSERT_EQ(target.Canvas().Pixel(x, y), expected) << x << "," << y;
        }
    }
}

// The first two positions fit into the 8 by 6 target, the third is cut at the left and top, the
// last at the right and bottom.
INSTANTIATE_TEST_SUITE_P(Positions, DrawTest,
                         testing::Values(DrawCase{0, 0}, DrawCase{3, 2}, DrawCase{-2, -1}, DrawCase{6, 4}));

TEST(BitmapTest, DrawingABitmapOntoItselfShiftsACopy) {
    TBitmap bitmap;
    FillPattern(bitmap);
    TBitmap original;
    original.Assign(bitmap);
    // Copying in place from left to right would read pixels already overwritten and smear column 0
    // over the row. Column 0 itself is not covered by the shifted copy and keeps its colour.
    bitmap.Canvas().Draw(1, 0, bitmap);
    EXPECT_EQ(bitmap.Canvas().Pixel(0, 1), original.Canvas().Pixel(0, 1));
    for (int x = 1; x < 4; ++x) EXPECT_EQ(bitmap.Canvas().Pixel(x, 1), original.Canvas().Pixel(x - 1, 1));
}

TEST(BitmapTest, AssignCopiesSizeAndPixelsIndependently) {
    TBitmap source;
    FillPattern(source);
    TBitmap copy;
    copy.Assign(source);
    ASSERT_EQ(copy.Width(), 4);
    ASSERT_EQ(copy.Height(), 3);
    EXPECT_EQ(copy.Canvas().Pixel(3, 2), source.Canvas().Pixel(3, 2));
    source.Canvas().Brush.Color = clBlack;
    // If the two bitmaps shared their pixels, this would turn the copy black as well.
    source.Canvas().FillRect(Rect(0, 0, 4, 3));
    EXPECT_EQ(copy.Canvas().Pixel(3, 2), RGB(13, 22, 7));
}

TEST(BitmapTest, AssignOntoABitmapOfTheSameSizeReplacesEveryPixel) {
    TBitmap source;
    FillPattern(source);
    TBitmap target;
    target.SetSize(4, 3);
    target.Canvas().Brush.Color = clBlack;
    target.Canvas().FillRect(Rect(0, 0, 4, 3));
    target.Assign(source);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(target.Canvas().Pixel(x, y), source.Canvas().Pixel(x, y)) << x << "," << y;
    source.Canvas().FillRect(Rect(0, 0, 4, 3));
    EXPECT_EQ(target.Canvas().Pixel(3, 2), RGB(13, 22, 7));
}

TEST(BitmapTest, ResizingKeepsTheOverlapAndWhitensTheRest) {
    TBitmap bitmap;
    FillPattern(bitmap);
    // From 4 by 3 to 6 by 2: columns 0 to 3 of two rows survive, columns 4 and 5 are new and
    // white, and row 2 is gone, so reading it gives clNone.
    bitmap.SetSize(6, 2);
    EXPECT_EQ(bitmap.Canvas().Pixel(3, 1), RGB(13, 21, 7));
    EXPECT_EQ(bitmap.Canvas().Pixel(4, 0), clWhite);
    EXPECT_EQ(bitmap.Canvas().Pixel(0, 2), clNone);
    // A negative height counts as none: the bitmap becomes empty and has no pixel memory to point
    // to.
    bitmap.SetHeight(-5);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.PixelBuffer().Data, nullptr);
}

TEST(BitmapTest, PixelBufferIsBlueGreenRedUnusedRows) {
    TBitmap bitmap;
    MakeWhite(bitmap, 3, 2);
    bitmap.Canvas().Brush.Color = RGB(0x11, 0x22, 0x33);
    bitmap.Canvas().FillRect(Rect(2, 1, 3, 2));
    const TPixelBuffer pixels = bitmap.PixelBuffer();
    ASSERT_EQ(pixels.Width, 3);
    ASSERT_EQ(pixels.Height, 2);
    ASSERT_GE(pixels.Stride, 3 * 4);
    // Row 1 begins one Stride after the data, and pixel 2 lies 2 * 4 bytes further. Rows must be
    // stepped by Stride, since it may be larger than the 12 bytes that three pixels need.
    const std::uint8_t* pixel = pixels.Data + pixels.Stride + 2 * 4;
    EXPECT_EQ(pixel[0], 0x33);
    EXPECT_EQ(pixel[1], 0x22);
    EXPECT_EQ(pixel[2], 0x11);
}

TEST(BitmapTest, WritesAPngFileAndRefusesAnEmptyBitmap) {
    TBitmap bitmap;
    const std::string path = testing::TempDir() + "graphics_bitmap_test.png";
    // The bitmap has no size yet, so there is nothing to encode.
    EXPECT_THROW(bitmap.WritePng(path), Exception);
    MakeWhite(bitmap, 5, 5);
    bitmap.WritePng(path);
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    // The letters stand in bytes 1 to 3 of a PNG signature; byte 0 is not a letter.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::remove(path.c_str());
    EXPECT_THROW(bitmap.WritePng("/nonexistent-folder/x.png"), Exception);
}

}  // namespace
