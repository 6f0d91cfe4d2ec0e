/*
 * Checks how colour values become the colour that is drawn, and that RGB and the component getters
 * agree on the byte order. Red sits in the lowest byte, so the hexadecimal values read as blue,
 * green, red: clRed is 0x0000FF and clAqua 0xFFFF00.
 */
#include <gtest/gtest.h>

#include "platform/graphics/Color.h"

namespace {

// The fallback matters only where the colour is clDefault or clNone; the other rows pass one that
// would give a different result if it were taken by mistake.
struct ColorCase {
    TColor color;
    TColor fallback;
    TColor expected;
};

class ColorToRGBTest : public testing::TestWithParam<ColorCase> {};

TEST_P(ColorToRGBTest, ResolvesToTheDrawnColour) {
    const ColorCase& c = GetParam();
    EXPECT_EQ(ColorToRGB(c.color, c.fallback), c.expected);
}

// Two rows guard the ends of the lookup: a system index without an entry gives black, and so does
// a fallback that is itself clDefault, instead of being resolved over and over.
INSTANTIATE_TEST_SUITE_P(
    Colors, ColorToRGBTest,
    testing::Values(ColorCase{clRed, clWindowText, 0x0000FF}, ColorCase{clGreen, clWindowText, 0x008000},
                    ColorCase{clAqua, clWindowText, 0xFFFF00},
                    // Only the three colour bytes of a plain colour are drawn.
                    ColorCase{0x02123456, clWindowText, 0x123456},
                    // System colours take the desktop scheme.
                    ColorCase{clBtnFace, clWindowText, 0xF0F0F0}, ColorCase{clWindow, clWindowText, 0xFFFFFF},
                    ColorCase{clWindowText, clWindow, 0x000000},
                    ColorCase{clHighlight, clWindowText, 0xD77800},
                    ColorCase{clSystemColor | 200, clWindowText, clBlack},
                    // "No colour" takes the fallback, itself resolved.
                    ColorCase{clDefault, clWindow, 0xFFFFFF}, ColorCase{clDefault, clWindowText, 0x000000},
                    ColorCase{clNone, clBtnFace, 0xF0F0F0}, ColorCase{clDefault, clDefault, clBlack}));

TEST(ColorTest, ComponentsFollowTheRedLowestEncoding) {
    const TColor color = RGB(0x12, 0x34, 0x56);
    EXPECT_EQ(color, 0x563412u);
    EXPECT_EQ(GetRValue(color), 0x12);
    EXPECT_EQ(GetGValue(color), 0x34);
    EXPECT_EQ(GetBValue(color), 0x56);
}

}  // namespace
