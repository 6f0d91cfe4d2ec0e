/*
 * Checks which pixels filled and outlined rectangles cover, and that an empty bitmap takes drawing
 * calls without harm. The table test compares the whole bitmap with Expected, a model of the rules
 * that works without the canvas; the fill tests count colours instead. Each drawing test begins
 * with MakeWhite, which sets the size and also replaces the brush, so pen and brush have to be set
 * after it.
 */
#include <gtest/gtest.h>

#include "platform/graphics/Bitmap.h"
#include "tests/platform/graphics/InkBox.h"

namespace {

// Pen, brush and the white background differ from one another, so outline, filling and untouched
// pixels can be told apart.
constexpr TColor kPen = clBlue;
constexpr TColor kBrush = clRed;

struct RectangleCase {
    const char* name;
    int left, top, right, bottom;
    TBrushStyle brush;
    TRect drawn;  // the pixels the rectangle covers, normalised
};

// What a pixel must be: outline on the outermost ring, brush inside, white outside.
TColor Expected(const RectangleCase& c, int x, int y) {
    const TRect& r = c.drawn;
    // An empty rectangle such as {0, 0, 0, 0} ends here for every pixel, so the zero width case
    // expects an untouched bitmap.
    if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom) return clWhite;
    // The ring belongs to the full rectangle, not to its visible part. For {-3, -3, 20, 5} three
    // sides lie outside the bitmap and only row 4 shows the pen; a rectangle one pixel wide is all
    // outline.
    const bool edge = x == r.Left || x == r.Right - 1 || y == r.Top || y == r.Bottom - 1;
    if (edge) return kPen;
    return c.brush == TBrushStyle::bsSolid ? kBrush : clWhite;
}

class RectangleTest : public testing::TestWithParam<RectangleCase> {};

TEST_P(RectangleTest, CoversLeftTopUpToButExcludingRightBottom) {
    const RectangleCase& c = GetParam();
    TBitmap bitmap;
    MakeWhite(bitmap, 12, 10);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen = TPen{kPen, 1, TPenStyle::psSolid};
    canvas.Brush = TBrush{kBrush, c.brush};
    canvas.Rectangle(c.left, c.top, c.right, c.bottom);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(canvas.Pixel(x, y), Expected(c, x, y)) << c.name << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RectangleTest,
    testing::Values(RectangleCase{"solid", 2, 3, 7, 8, TBrushStyle::bsSolid, {2, 3, 7, 8}},
                    RectangleCase{"clear brush", 2, 3, 7, 8, TBrushStyle::bsClear, {2, 3, 7, 8}},
                    RectangleCase{"reversed corners", 7, 8, 2, 3, TBrushStyle::bsSolid, {2, 3, 7, 8}},
                    RectangleCase{"zero width", 4, 2, 4, 9, TBrushStyle::bsSolid, {0, 0, 0, 0}},
                    RectangleCase{"one pixel wide", 4, 2, 5, 9, TBrushStyle::bsSolid, {4, 2, 5, 9}},
                    RectangleCase{"sticking out", -3, -3, 20, 5, TBrushStyle::bsSolid, {-3, -3, 20, 5}},
                    RectangleCase{"whole bitmap", 0, 0, 12, 10, TBrushStyle::bsSolid, {0, 0, 12, 10}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in test names, so the spaces
        // have to go.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(ShapesTest, FillRectPaintsTheBrushWithoutOutline) {
    TBitmap bitmap;
    MakeWhite(bitmap, 10, 10);
    bitmap.Canvas().Brush = TBrush{clBtnFace, TBrushStyle::bsSolid};
    bitmap.Canvas().FillRect(Rect(1, 2, 6, 9));
    // The system colour is resolved before it is painted, hence the plain value. Columns 1 to 5
    // and rows 2 to 8 make 35 pixels, and the next count shows that none outside them changed.
    EXPECT_EQ(CountColor(bitmap, Rect(1, 2, 6, 9), 0xF0F0F0), 5 * 7);
    EXPECT_EQ(CountColor(bitmap, Rect(0, 0, 10, 10), clWhite), 100 - 5 * 7);
}

TEST(ShapesTest, BrushWithoutColourFillsLikeAWindow) {
    TBitmap bitmap;
    MakeWhite(bitmap, 4, 4);
    bitmap.Canvas().Brush.Color = clBlack;
    bitmap.Canvas().FillRect(Rect(0, 0, 4, 4));
    bitmap.Canvas().Brush.Color = clDefault;
    bitmap.Canvas().FillRect(Rect(1, 1, 3, 3));
    // Only the inner 2 by 2 square turns white again; the other 12 pixels stay black.
    EXPECT_EQ(CountColor(bitmap, Rect(0, 0, 4, 4), clWhite), 4);
}

TEST(ShapesTest, DrawingOnAnEmptyBitmapDoesNothing) {
    TBitmap bitmap;
    // No size was ever set, so there are no pixels to draw on.
    bitmap.Canvas().Rectangle(0, 0, 5, 5);
    bitmap.Canvas().TextOut(0, 0, "text");
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Canvas().Pixel(0, 0), clNone);
}

}  // namespace
