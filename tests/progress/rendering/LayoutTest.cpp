/*
 * Checks how the viewer turns its lines into a text block, a framed background and a window
 * position. Each test makes a viewer, sets its lines and then calls Layout, after which the line
 * heights and images can be read. Expected places are derived from the heights Layout measured
 * instead of fixed numbers, so the tests do not depend on the exact size of the font.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "platform/graphics/GraphicsInit.h"
#include "platform/windows/Windows.h"
#include "tests/platform/graphics/InkBox.h"
#include "tests/progress/support/ProgressViewerAccess.h"

namespace {

using Access = ProgressViewerAccess;
constexpr TColor kFace = 0xF0F0F0;  // clBtnFace as drawn

// Lines are stacked without gaps, so this sum is also the expected height of the text block.
int SumOfHeights(TProgressViewer& viewer) {
    int sum = 0;
    for (const TStringInfo& line : Access::Lines(viewer)) sum += line.TextHeight;
    return sum;
}

// Top of a line in the text block: the heights of the lines above it.
TRect LineBand(TProgressViewer& viewer, std::int32_t id) {
    int top = 0;
    for (const TStringInfo& line : Access::Lines(viewer)) {
        // The band spans the full width of the block. With heights 20, 15 and 15, for example, the
        // third line gets rows 35 to 50, the bottom not included.
        if (line.Id == id) return Rect(0, top, Access::TextImage(viewer).Width(), top + line.TextHeight);
        top += line.TextHeight;
    }
    return {};
}

class LayoutTest : public testing::Test {
protected:
    void SetUp() override { InitializeGraphics(); }
};

TEST_F(LayoutTest, FreshViewerIsAsHighAsItsFiveLinesPlus70) {
    auto viewer = Access::Make("Обработка базы данных", true, true);
    Access::Layout(*viewer);
    const int text = SumOfHeights(*viewer);
    for (const TStringInfo& line : Access::Lines(*viewer)) EXPECT_GT(line.TextHeight, 0) << line.Id;
    // The window's 450 pixels less a margin of 10 on either side.
    EXPECT_EQ(Access::TextImage(*viewer).Width(), 430);
    EXPECT_EQ(Access::TextImage(*viewer).Height(), text);
    EXPECT_EQ(Access::Width(*viewer), 450);
    EXPECT_EQ(Access::Height(*viewer), text + 70);
    RECT area;
    // The result can be ignored: without a display the area is still filled with fallback values.
    GetWorkArea(area);
    // The bottom edge is what stays fixed, 100 pixels above the end of the work area; the top
    // follows from the height.
    EXPECT_EQ(Access::Top(*viewer) + Access::Height(*viewer), area.bottom - 100);
}

TEST_F(LayoutTest, BackgroundIsAFramedFaceWithTheTextBlockAt10x2) {
    auto viewer = Access::Make("Caption", true, true);
    Access::Layout(*viewer);
    const TBitmap& background = Access::Background(*viewer);
    const TBitmap& text = Access::TextImage(*viewer);
    ASSERT_EQ(background.Width(), 450);
    ASSERT_EQ(background.Height(), Access::Height(*viewer));
    const int w = background.Width(), h = background.Height();
    for (int x = 0; x < w; ++x) {
        ASSERT_EQ(background.Canvas().Pixel(x, 0), clBlack);
        ASSERT_EQ(background.Canvas().Pixel(x, h - 1), clBlack);
    }
    for (int y = 0; y < h; ++y) {
        ASSERT_EQ(background.Canvas().Pixel(0, y), clBlack);
        ASSERT_EQ(background.Canvas().Pixel(w - 1, y), clBlack);
    }
    // Compared pixel by pixel, so a block copied to a place one pixel off fails.
    for (int y = 0; y < text.Height(); ++y) {
        for (int x = 0; x < text.Width(); ++x)
            ASSERT_EQ(background.Canvas().Pixel(10 + x, 2 + y), text.Canvas().Pixel(x, y)) << x << "," << y;
    }
    // Below the text nothing but face colour may remain inside the frame. The rows run from 2 +
    // text height up to the frame, which makes h - 3 - text height; with h = text height + 70 that
    // is 67 rows of 448 pixels.
    EXPECT_EQ(CountColor(background, Rect(1, 2 + text.Height(), w - 1, h - 1), kFace),
              (w - 2) * (h - 3 - text.Height()));
}

TEST_F(LayoutTest, AlignmentCodesPlaceLinesLeftRightAndCentre) {
    auto viewer = Access::Make("Caption", true, true);
    viewer->SetString(10, "Слева", 0, false, clBlack, 0, 10, "");
    viewer->SetString(20, "Справа", 1, false, clBlack, 0, 10, "");
    viewer->SetString(30, "Посередине", 2, false, clBlack, 0, 10, "");
    viewer->SetString(40, "Иначе тоже посередине", 7, false, clBlack, 0, 10, "");
    Access::Layout(*viewer);
    const TBitmap& text = Access::TextImage(*viewer);
    const TRect left = InkBox(text, LineBand(*viewer, 10), kFace);
    const TRect right = InkBox(text, LineBand(*viewer, 20), kFace);
    ASSERT_FALSE(left.IsEmpty());
    ASSERT_FALSE(right.IsEmpty());
    EXPECT_LE(left.Left, 2);
    EXPECT_GE(right.Right, 428);
    // Code 2 and the unlisted code 7 must give the same placement.
    for (std::int32_t id : {30, 40}) {
        const TRect centre = InkBox(text, LineBand(*viewer, id), kFace);
        ASSERT_FALSE(centre.IsEmpty()) << id;
        // The gap on the left is compared with the one on the right; a few pixels are allowed for
        // rounding and the shape of the letters.
        EXPECT_NEAR(centre.Left, 430 - centre.Right, 3) << id;
    }
}

TEST_F(LayoutTest, LineColourAndBlockBackgroundAreUsed) {
    auto viewer = Access::Make("Caption", true, true);
    viewer->SetTextBackground(clWhite);
    viewer->SetString(40, "   Вставлено записей: 17", 1, true, clRed, 1, 12, "");
    Access::Layout(*viewer);
    const TBitmap& text = Access::TextImage(*viewer);
    // The corner lies outside any letter, so it shows the block's background.
    EXPECT_EQ(text.Canvas().Pixel(0, 0), clWhite);
    EXPECT_GT(CountColor(text, LineBand(*viewer, 40), clRed), 20);
    // The caption line must not take on the colour of another line.
    EXPECT_EQ(CountColor(text, LineBand(*viewer, 0), clRed), 0);
}

TEST_F(LayoutTest, WordWrapTakesSeveralLinesAndGrowsTheWindowUpward) {
    const std::string longText =
        "3) Проверено записей 123456 из 654321, и этот текст заметно шире окна визуализации";
    // The two viewers differ only in the word wrap flag, so any difference in height comes from
    // wrapping.
    auto plain = Access::Make("Caption", true, true);
    plain->SetString(30, longText, 1, false, clGreen, 1, 12, "");
    Access::Layout(*plain);
    auto wrapped = Access::Make("Caption", true, true);
    wrapped->SetString(30, longText, 1, true, clGreen, 1, 12, "");
    Access::Layout(*wrapped);

    const int oneLine = LineBand(*plain, 30).Height();
    const int severalLines = LineBand(*wrapped, 30).Height();
    EXPECT_GE(severalLines, 2 * oneLine);
    // The whole window grows by exactly the extra height of this line, and the next two checks
    // show that it does so at the top while the bottom stays put.
    EXPECT_EQ(Access::Height(*wrapped) - Access::Height(*plain), severalLines - oneLine);
    EXPECT_EQ(Access::Top(*plain) - Access::Top(*wrapped), severalLines - oneLine);
    EXPECT_EQ(Access::Top(*plain) + Access::Height(*plain), Access::Top(*wrapped) + Access::Height(*wrapped));

    // Without word wrap the right-aligned line runs off the left edge, clipped there.
    const TRect ink = InkBox(Access::TextImage(*plain), LineBand(*plain, 30), kFace);
    // Ink near both edges means that the text fills the whole width of the block.
    EXPECT_LE(ink.Left, 3);
    EXPECT_GE(ink.Right, 427);
}

}  // namespace
