/*
 * Checks the measuring, layout and drawing of text on a 200 by 60 bitmap. The fixture prepares
 * each test alike: graphics set up, white ground, black letters, clear brush, so whatever is not
 * white is ink and InkBox can find it. Fonts differ between systems, so the tests compare
 * measurements with each other or allow a few pixels instead of expecting fixed sizes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsInit.h"
#include "tests/platform/graphics/InkBox.h"

namespace {

// Long enough to need at least three lines at a width of 150 and to overflow the rectangle of the
// clipping test.
const std::string kLongText = "Выполняется длительная операция, она может продлиться несколько минут";

class TextTest : public testing::Test {
protected:
    // This runs before every test, so InitializeGraphics is called many times in one process. The
    // brush style comes last because MakeWhite leaves a solid white brush.
    void SetUp() override {
        InitializeGraphics();
        MakeWhite(bitmap, 200, 60);
        canvas().Font.Name = "MS Sans Serif";
        canvas().Font.Size = 10;
        canvas().Font.Color = clBlack;
        canvas().Brush.Style = TBrushStyle::bsClear;
    }
    TCanvas& canvas() { return bitmap.Canvas(); }
    TBitmap bitmap;
};

TEST_F(TextTest, ExtentGrowsWithTextSizeAndBoldness) {
    EXPECT_EQ(canvas().TextWidth(""), 0);
    const int one = canvas().TextWidth("W");
    EXPECT_GT(one, 0);
    EXPECT_GT(canvas().TextWidth("WW"), one);
    const int regular = canvas().TextWidth(kLongText);
    const int height = canvas().TextHeight("Ag");
    canvas().Font.Style = fsBold;
    EXPECT_GT(canvas().TextWidth(kLongText), regular);
    canvas().Font.Style = 0;
    canvas().Font.Size = 20;
    // Twice the point size should nearly double the height; half as much again leaves room for
    // rounding and font hinting.
    EXPECT_GT(canvas().TextHeight("Ag"), height * 3 / 2);
}

TEST_F(TextTest, SizeZeroIsTheDefaultSizeAndAbsurdSizesStayBounded) {
    canvas().Font.Size = 8;
    const int eightPoints = canvas().TextWidth("Проверка");
    canvas().Font.Size = 0;
    // Zero must measure exactly like 8 points.
    EXPECT_EQ(canvas().TextWidth("Проверка"), eightPoints);
    canvas().Font.Size = std::numeric_limits<int>::max();
    const int huge = canvas().TextHeight("Ш");
    EXPECT_GT(huge, 1000);
    EXPECT_LT(huge, 10000);
    // The smallest int has no positive counterpart, so simply negating it would overflow; it must
    // end at the same bound as the largest.
    canvas().Font.Size = std::numeric_limits<int>::min();
    EXPECT_EQ(canvas().TextHeight("Ш"), huge);
}

TEST_F(TextTest, CalcRectGivesOneLineWithoutWordBreakAndSeveralWithIt) {
    const int lineHeight = canvas().TextHeight(kLongText);
    TRect single = Rect(0, 0, 150, 0);
    EXPECT_EQ(canvas().DrawText(kLongText, single, DT_CALCRECT), lineHeight);
    // Without word breaking the rectangle grows past the 150 it was given to the full width of the
    // line.
    EXPECT_EQ(single, Rect(0, 0, canvas().TextWidth(kLongText), lineHeight));

    TRect wrapped = Rect(0, 0, 150, 0);
    const int height = canvas().DrawText(kLongText, wrapped, DT_CALCRECT | DT_WORDBREAK);
    // With word breaking the width is a limit, and the text grows downwards instead.
    EXPECT_GE(height, 3 * lineHeight);
    EXPECT_EQ(wrapped.Bottom, height);
    EXPECT_LE(wrapped.Right, 150);

    TRect shortText = Rect(0, 0, 150, 0);
    EXPECT_EQ(canvas().DrawText("Мало", shortText, DT_CALCRECT | DT_WORDBREAK), lineHeight);
    EXPECT_EQ(CountColor(bitmap, Rect(0, 0, 200, 60), clWhite), 200 * 60) << "DT_CALCRECT must not draw";
}

// The row for centred text leaves both edges at -1, which makes the test compare the two margins
// instead.
struct AlignCase {
    unsigned flags;
    int expectedLeft;   // -1: not checked
    int expectedRight;  // -1: not checked
};

// TextTest already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class AlignTest : public TextTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTest, PlacesTheTextInItsRectangle) {
    const AlignCase& c = GetParam();
    TRect rect = Rect(20, 10, 180, 40);
    canvas().DrawText("Проверка", rect, c.flags);
    const TRect ink = InkBox(bitmap, Rect(0, 0, 200, 60), clWhite);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.Top, 10);
    if (c.expectedLeft >= 0) {
        // Letters seldom begin exactly at the edge of their cell, hence the 2 pixels of tolerance.
        EXPECT_NEAR(ink.Left, c.expectedLeft, 2);
    }
    if (c.expectedRight >= 0) {
        EXPECT_NEAR(ink.Right, c.expectedRight, 2);
    }
    if (c.expectedLeft < 0 && c.expectedRight < 0) {
        // The gap from 20 to the ink must match the gap from the ink to 180.
        EXPECT_NEAR(ink.Left - 20, 180 - ink.Right, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, AlignTest,
                         testing::Values(AlignCase{DT_LEFT, 20, -1}, AlignCase{DT_RIGHT, -1, 180},
                                         AlignCase{DT_CENTER, -1, -1},
                                         AlignCase{DT_LEFT | DT_WORDBREAK, 20, -1},
                                         AlignCase{DT_RIGHT | DT_WORDBREAK, -1, 180},
                                         AlignCase{DT_CENTER | DT_WORDBREAK, -1, -1}));

TEST_F(TextTest, DrawTextIsClippedToItsRectangle) {
    // The text is far wider than the rectangle: it reaches the clipped side(s)
    // and leaves no ink outside.
    struct {
        unsigned flags;
        bool reachesLeft, reachesRight;
    } cases[] = {{DT_LEFT, false, true}, {DT_CENTER, true, true}, {DT_RIGHT, true, false}};
    for (const auto& c : cases) {
        // Ink of the round before would spoil the box. This also leaves a solid white brush, whose
        // text cells do not count as ink.
        MakeWhite(bitmap, 200, 60);
        TRect rect = Rect(40, 5, 120, 25);
        canvas().DrawText(kLongText, rect, c.flags);
        const TRect ink = InkBox(bitmap, Rect(0, 0, 200, 60), clWhite);
        ASSERT_FALSE(ink.IsEmpty()) << c.flags;
        EXPECT_GE(ink.Left, 40) << c.flags;
        EXPECT_LE(ink.Right, 120) << c.flags;
        EXPECT_LE(ink.Bottom, 25) << c.flags;
        if (c.reachesLeft) {
            // Within 4 pixels of the edge counts as reaching it, since a gap between letters may
            // fall there.
            EXPECT_LE(ink.Left, 44) << c.flags;
        }
        if (c.reachesRight) {
            EXPECT_GE(ink.Right, 116) << c.flags;
        }
    }
}

TEST_F(TextTest, SolidBrushFillsTheTextCellsClearBrushDoesNot) {
    canvas().TextOut(5, 5, "Текст");
    EXPECT_EQ(CountColor(bitmap, Rect(0, 0, 200, 60), clRed), 0);
    canvas().Brush = TBrush{clRed, TBrushStyle::bsSolid};
    canvas().TextOut(5, 5, "Текст");
    const int cell = canvas().TextWidth("Текст") * canvas().TextHeight("Текст");
    const int red = CountColor(bitmap, Rect(0, 0, 200, 60), clRed);
    // The letters cover part of the red cell but less than half of it, and no red may lie outside
    // the cell.
    EXPECT_GT(red, cell / 2);
    EXPECT_LE(red, cell);
    EXPECT_EQ(InkBox(bitmap, Rect(0, 0, 200, 60), clWhite).Top, 5);
}

TEST_F(TextTest, TextColourIsTheFontColour) {
    canvas().Font.Color = clRed;
    // Large letters have strokes thick enough to hold pixels of the pure colour; smoothed edges
    // are only blends of it.
    canvas().Font.Size = 20;
    canvas().TextOut(5, 5, "Ш");
    EXPECT_GT(CountColor(bitmap, Rect(0, 0, 200, 60), clRed), 10);
    EXPECT_EQ(CountColor(bitmap, Rect(0, 0, 200, 60), clBlack), 0);
}

TEST_F(TextTest, InvalidUtf8IsDrawnNotDropped) {
    // 0xC2 opens a two-byte sequence, but 0xC0 cannot continue one, so the text is broken from its
    // first byte on.
    canvas().TextOut(5, 5, std::string("\xC2\xC0\xD8\xC5", 4));  // Windows-1251 bytes
    EXPECT_FALSE(InkBox(bitmap, Rect(0, 0, 200, 60), clWhite).IsEmpty());
}

}  // namespace
