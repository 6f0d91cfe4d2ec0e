#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/datetime/DateTime.h"
#include "platform/graphics/GraphicsInit.h"
#include "tests/platform/graphics/InkBox.h"
#include "tests/progress/support/ProgressViewerAccess.h"

namespace {

using Access = ProgressViewerAccess;
constexpr TColor kFace = 0xF0F0F0;
constexpr TColor kAqua = 0xFFFF00;
constexpr int kBarWidth = 410;  // a 450-pixel window less 40

// Sets a unit-level setting for one test.
template <class T>
class ScopedSetting {
public:
    ScopedSetting(T& setting, T value) : setting_(setting), saved_(setting) { setting_ = value; }
    ~ScopedSetting() { setting_ = saved_; }

private:
    T& setting_;
    T saved_;
};

std::unique_ptr<TProgressViewer> LaidOutViewer(bool percentMode, bool button = true) {
    InitializeGraphics();
    auto viewer = Access::Make("Обработка базы данных", percentMode, button);
    Access::Layout(*viewer);
    return viewer;
}

// The bar as it must look: white with a black frame, the filled part from x = 2
// to 2 + filled with its own frame, and the label centred at the top 4.
void DrawExpectedBar(TBitmap& bar, int filled, const std::string& label) {
    bar.SetSize(kBarWidth, 20);
    TCanvas& canvas = bar.Canvas();
    canvas.Brush = TBrush{clWhite, TBrushStyle::bsSolid};
    canvas.Rectangle(0, 0, kBarWidth, 20);
    canvas.Brush.Color = kAqua;
    canvas.Rectangle(2, 2, 2 + filled, 18);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font.Style = fsBold;
    canvas.TextOut((kBarWidth - canvas.TextWidth(label)) / 2, 4, label);
}

struct PercentCase {
    double position;
    int filled;  // pixels of the filled part, outline included
    const char* label;
    double readBack;
};

class PercentBarTest : public testing::TestWithParam<PercentCase> {};

TEST_P(PercentBarTest, FillsTheWholePartAndLabelsIt) {
    const PercentCase& c = GetParam();
    auto viewer = LaidOutViewer(true);
    viewer->SetPosition(c.position);
    Access::Frame(*viewer);
    EXPECT_EQ(viewer->Position(), c.readBack);

    const TBitmap& bar = Access::BarImage(*viewer);
    ASSERT_EQ(bar.Width(), kBarWidth);
    ASSERT_EQ(bar.Height(), 20);
    // Row 3 lies above the label: frame, filled part, white rest.
    for (int x = 1; x < kBarWidth - 1; ++x) {
        const bool outline = c.filled > 0 && (x == 2 || x == 1 + c.filled);
        const TColor expected = outline ? clBlack : (x > 2 && x < 1 + c.filled ? kAqua : clWhite);
        ASSERT_EQ(bar.Canvas().Pixel(x, 3), expected) << "x=" << x;
    }
    TBitmap expected;
    DrawExpectedBar(expected, c.filled, c.label);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < kBarWidth; ++x)
            ASSERT_EQ(bar.Canvas().Pixel(x, y), expected.Canvas().Pixel(x, y)) << x << "," << y;
    }
    // The bar is copied into the frame at (20, height - 60).
    const TBitmap& image = Access::Image(*viewer);
    const int barTop = Access::Height(*viewer) - 60;
    EXPECT_EQ(image.Canvas().Pixel(20 + 100, barTop + 3), bar.Canvas().Pixel(100, 3));
    EXPECT_EQ(image.Canvas().Pixel(19, barTop + 3), kFace);
}

INSTANTIATE_TEST_SUITE_P(Positions, PercentBarTest,
                         testing::Values(PercentCase{57.9, 235, "57 %", 57.9},  // 406 * 0.579 = 235.07
                                         PercentCase{150, 406, "100 %", 100}, PercentCase{-5, 0, "0 %", 0},
                                         PercentCase{0, 0, "0 %", 0},
                                         PercentCase{std::numeric_limits<double>::quiet_NaN(), 0, "0 %", 0}));

TEST(FrameTest, WithoutShowPercentTheBarCarriesNoText) {
    ScopedSetting noPercent(ProgressShowPercent, false);
    auto viewer = LaidOutViewer(true);
    viewer->SetPosition(50);
    Access::Frame(*viewer);
    const TBitmap& bar = Access::BarImage(*viewer);
    EXPECT_EQ(CountColor(bar, Rect(3, 3, 204, 17), kAqua), 201 * 14);
    EXPECT_EQ(CountColor(bar, Rect(206, 3, kBarWidth - 1, 17), clWhite), (kBarWidth - 207) * 14);
}

struct BlockCase {
    double start;
    double after;  // position read back after one frame
    int aquaLeft;  // first and last aqua column in row 3, -1: no block visible
    int aquaRight;
};

class BlockModeTest : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockModeTest, BlockAdvancesTenPixelsAndWrapsAround) {
    const BlockCase& c = GetParam();
    auto viewer = LaidOutViewer(false);
    viewer->SetPosition(c.start);
    Access::Frame(*viewer);
    EXPECT_EQ(viewer->Position(), c.after);
    const TBitmap& bar = Access::BarImage(*viewer);
    const int aqua = CountColor(bar, Rect(0, 3, kBarWidth, 4), kAqua);
    if (c.aquaLeft < 0) {
        EXPECT_EQ(aqua, 0);
        return;
    }
    EXPECT_EQ(aqua, c.aquaRight - c.aquaLeft + 1);
    EXPECT_EQ(bar.Canvas().Pixel(c.aquaLeft, 3), kAqua);
    EXPECT_EQ(bar.Canvas().Pixel(c.aquaRight, 3), kAqua);
}

INSTANTIATE_TEST_SUITE_P(Frames, BlockModeTest,
                         testing::Values(BlockCase{0, 10, 11, 48},       // enters at x = 10
                                         BlockCase{360, 370, 371, 408},  // reaches the right end
                                         BlockCase{400, 410, -1, -1},    // left edge at the bar's end
                                         BlockCase{410, -40, -1, -1},    // wraps round
                                         BlockCase{-40, -30, 0, 8},      // comes in from the left
                                         BlockCase{std::numeric_limits<double>::infinity(), -40, -1, -1}));

TEST(FrameTest, BlockCrossesTheBarAndComesBack) {
    auto viewer = LaidOutViewer(false);
    double previous = viewer->Position();
    int frames = 0;
    while (viewer->Position() >= previous && frames < 100) {
        previous = viewer->Position();
        Access::Frame(*viewer);
        ++frames;
    }
    EXPECT_EQ(frames, 42);  // 41 steps of 10 up to 410, then one back to -40
    EXPECT_EQ(viewer->Position(), -40);
}

// Band of the elapsed-time text: from its top at height - 25 to the frame.
TRect TimeBand(TProgressViewer& viewer) {
    const int h = Access::Height(viewer);
    return Rect(1, h - 25, Access::Width(viewer) - 1, h - 1);
}

TEST(FrameTest, ElapsedTimeStandsLeftWithTheButtonAndRightWithout) {
    for (bool button : {true, false}) {
        auto viewer = LaidOutViewer(true, button);
        Access::SetStartTime(*viewer, Now() - EncodeTime(0, 5, 0, 0));
        Access::Frame(*viewer);
        const TBitmap& image = Access::Image(*viewer);
        const TRect ink = InkBox(image, TimeBand(*viewer), kFace);
        ASSERT_FALSE(ink.IsEmpty()) << button;
        TBitmap measure;
        const int width = measure.Canvas().TextWidth("Общее время: 00:05:00");
        EXPECT_NEAR(ink.Width(), width, 12) << button;
        if (button) {
            EXPECT_NEAR(ink.Left, 20, 2);
        } else {
            EXPECT_NEAR(ink.Right, 450 - 20, 2);
        }
        EXPECT_GE(ink.Top, Access::Height(*viewer) - 25);
    }
}

TEST(FrameTest, NoElapsedTimeWhenSwitchedOff) {
    ScopedSetting noTime(ProgressShowElapsedTime, false);
    auto viewer = LaidOutViewer(true);
    Access::Frame(*viewer);
    EXPECT_TRUE(InkBox(Access::Image(*viewer), TimeBand(*viewer), kFace).IsEmpty());
}

TEST(FrameTest, FrameBeforeAnyLayoutDrawsNothingAndDoesNotFail) {
    InitializeGraphics();
    auto viewer = Access::Make("", false, true);
    EXPECT_NO_THROW(Access::Frame(*viewer));
    EXPECT_TRUE(Access::Image(*viewer).Empty());
}

// Either form of hours: the locale may or may not write a leading zero.
void ExpectTime(const std::string& text, const std::string& hours, const std::string& rest) {
    const std::string sep(1, DefaultFormatSettings().TimeSeparator);
    const std::string minutesSeconds = sep + rest.substr(0, 2) + sep + rest.substr(2, 2);
    const bool ok =
        text == hours + minutesSeconds || (hours.size() == 1 && text == "0" + hours + minutesSeconds);
    EXPECT_TRUE(ok) << text;
}

TEST(ElapsedTextTest, CountsTheTrueTimeAcrossMidnightAndPastADay) {
    const TDateTime evening = EncodeDate(2024, 2, 29) + EncodeTime(23, 50, 0, 0);
    const TDateTime afterMidnight = EncodeDate(2024, 3, 1) + EncodeTime(0, 10, 0, 0);
    ExpectTime(Access::ElapsedText(evening, afterMidnight), "0", "2000");
    // A start given as a time of day alone.
    ExpectTime(Access::ElapsedText(EncodeTime(23, 50, 0, 0), afterMidnight), "0", "2000");
    ExpectTime(Access::ElapsedText(EncodeTime(8, 0, 0, 0), EncodeDate(2024, 3, 1) + EncodeTime(9, 2, 3, 0)),
               "1", "0203");
    ExpectTime(Access::ElapsedText(evening, evening + 1 + EncodeTime(2, 3, 4, 0)), "26", "0304");
    // Whole seconds are not lost to rounding errors of the day fractions; a clock
    // set back shows no time.
    ExpectTime(Access::ElapsedText(evening, evening + EncodeTime(0, 5, 0, 0)), "0", "0500");
    ExpectTime(Access::ElapsedText(evening, evening + EncodeTime(0, 4, 59, 999)), "0", "0459");
    ExpectTime(Access::ElapsedText(afterMidnight, evening), "0", "0000");
}

}  // namespace
