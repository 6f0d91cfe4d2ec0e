// What the X screen shows of the progress window under Wine, read with
// `xwd -root` as another program would: the window's frame with its Cyrillic
// lines, the bar as it advances, and the window gone once the run it serves has
// been cancelled with Esc or the button and has ended. Skipped where the tests
// do not run under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/run/ViewerProgress.h"
#include "progress/ProgressViewer.h"
#include "tests/progress/support/ProgressViewerAccess.h"
#include "tests/progress/support/ViewerWait.h"
#include "tests/progress/viewer/win/WineWindowDriver.h"
#include "tests/support/wine/ScreenCapture.h"

namespace {

using Access = ProgressViewerAccess;
using namespace wine_driver;

bool Inside(const TRect& r, int x, int y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// The pixels of `image` (at `left`, `top` on the screen) that the screen shows otherwise, leaving
// out the rectangle `skip` of the image.
int DifferingPixels(const TScreenImage& screen, int left, int top, const TBitmap& image,
                    const TRect& skip = {}) {
    int differing = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (!Inside(skip, x, y) && screen.Pixel(left + x, top + y) != image.Canvas().Pixel(x, y))
                ++differing;
    return differing;
}

// The pixels of a screen rectangle that differ between two captures.
int ChangedPixels(const TScreenImage& before, const TScreenImage& after, const winapi::RECT& r) {
    int changed = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) changed += before.Pixel(x, y) != after.Pixel(x, y);
    return changed;
}

// A line of the window drawn on its own, as the window draws it in its text block.
void DrawLine(TBitmap& image, const TStringInfo& line, const std::string& text) {
    image.SetSize(430, line.TextHeight);
    TCanvas& canvas = image.Canvas();
    canvas.Brush = TBrush{clBtnFace, TBrushStyle::bsSolid};
    canvas.FillRect(Rect(0, 0, image.Width(), image.Height()));
    canvas.Font.Name = line.FontName;
    canvas.Font.Size = line.FontSize;
    canvas.Font.Style = line.FontStyle;
    canvas.Font.Color = line.FontColor;
    TRect place = Rect(0, 0, image.Width(), image.Height());
    const unsigned alignment = line.Alignment == 0 ? DT_LEFT : line.Alignment == 1 ? DT_RIGHT : DT_CENTER;
    canvas.DrawText(text, place, alignment | (line.WordWrap ? DT_WORDBREAK : 0));
}

// The text with every letter beyond ASCII (two bytes in UTF-8 for Cyrillic) shown as "?", as a
// window that lost its texts' encoding would show it.
std::string WithQuestionMarks(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            result += text[i];
        } else if ((byte & 0xC0) == 0xC0) {
            result += '?';
        }
    }
    return result;
}

// The length of the run of bar colour in the screen's row `y` from `x` to the right.
int FilledRun(const TScreenImage& screen, int x, int y) {
    int run = 0;
    while (screen.Pixel(x + run, y) == static_cast<TColor>(ProgressBarColor)) ++run;
    return run;
}

class ProgressWindowScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ProgressViewerUnitInitialize(); }
    static void TearDownTestSuite() { ProgressViewerUnitFinalize(); }

    void SetUp() override {
        if (!RunsUnderWine()) GTEST_SKIP() << "needs Wine on an X display, with xdotool and xwd";
    }

    // Captures the screen until `shows` holds for a capture, for at most 20 s; the last capture.
    // Wine hands a window's pixels to the X server when a thread of the program looks at its
    // messages: while the test holds the window thread's frame, the test's thread does.
    template <class Shows>
    static TScreenImage CaptureUntil(Shows shows) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        TScreenImage screen;
        do {
            OtherWindow::Pump();
            screen = CaptureScreen();
            if (!screen.Empty() && shows(screen)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return screen;
    }
};

TEST_F(ProgressWindowScreen, ShowsTheFrameItDrewWithItsCyrillicLines) {
    auto viewer = TProgressViewer::Create("Обработка базы данных", true, true);
    const std::uint32_t green = 0x8000, red = 0xFF;
    viewer->SetString(10, "1) Запрос к базе данных", 1, true, green, 1, 12, "");
    viewer->SetString(20, "2) Загрузка выбранных записей", 1, true, green, 1, 12, "");
    viewer->SetString(30, "3) Проверено записей 1234 из 5678", 1, true, green, 1, 12, "");
    viewer->SetString(40, "   Вставлено записей: 17", 1, true, red, 1, 12, "");
    viewer->SetPosition(37);
    ASSERT_TRUE(WaitFor([&] {
        return viewer->Window() != nullptr &&
               HeightOf(viewer->Window()) == Access::TextBlockHeight(*viewer) + 70;
    }));
    const HWND window = viewer->Window();
    ASSERT_GT(Access::Lines(*viewer).size(), 4U);

    // With the frame held, the screen must come to show exactly it, but for the system's button.
    const std::string folder = WindowsArtifactsFolder();
    TScreenImage screen;
    TBitmap frame;
    // The window thread draws a frame of the window's size once the window has taken it.
    winapi::RECT r{};
    ASSERT_TRUE(WaitFor([&] {
        r = Bounds(window);
        bool drawn = false;
        Access::WithFrameHeld(*viewer, [&] {
            drawn = Access::Image(*viewer).Width() == r.right - r.left &&
                    Access::Image(*viewer).Height() == r.bottom - r.top;
        });
        return drawn;
    })) << "the window drew no frame of its size";
    const winapi::RECT b = Bounds(ButtonOf(window));
    const TRect button = Rect(b.left - r.left, b.top - r.top, b.right - r.left, b.bottom - r.top);
    Access::WithFrameHeld(*viewer, [&] {
        frame.Assign(Access::Image(*viewer));
        screen = CaptureUntil(
            [&](const TScreenImage& s) { return DifferingPixels(s, r.left, r.top, frame, button) == 0; });
        if (!folder.empty()) CaptureScreen(folder + "/progress-window-screen.png");
    });
    ASSERT_FALSE(screen.Empty()) << "xwd could not read the screen";
    if (!folder.empty()) frame.WritePng(WindowsFileName(folder + "/progress-window-own.png"));
    ASSERT_EQ(frame.Width(), r.right - r.left);
    ASSERT_EQ(frame.Height(), r.bottom - r.top);
    EXPECT_EQ(DifferingPixels(screen, r.left, r.top, frame, button), 0)
        << "pixels of the window unlike its frame";

    // Each line on the screen is its text drawn on its own, and no run of question marks.
    int top = 2;
    for (const TStringInfo& line : Access::Lines(*viewer)) {
        SCOPED_TRACE(line.Text);
        TBitmap drawn, lost;
        DrawLine(drawn, line, line.Text);
        EXPECT_EQ(DifferingPixels(screen, r.left + 10, r.top + top, drawn), 0);
        if (WithQuestionMarks(line.Text) != line.Text) {
            DrawLine(lost, line, WithQuestionMarks(line.Text));
            EXPECT_GT(DifferingPixels(screen, r.left + 10, r.top + top, lost), 50);
        }
        top += line.TextHeight;
    }

    // The bar filled to 37 %, and the button's caption drawn by the system.
    const int barY = r.bottom - 60 + 3, barX = r.left + 20 + 2;
    EXPECT_NEAR(FilledRun(screen, barX + 1, barY), (410 - 4) * 37 / 100 - 2, 2);
    int captionInk = 0;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) captionInk += GetGValue(screen.Pixel(x, y)) < 0x60;
    EXPECT_GT(captionInk, 30) << "the button shows no caption";
}

TEST_F(ProgressWindowScreen, TheBarAdvancesOnTheScreenWithThePosition) {
    auto viewer = TProgressViewer::Create("Обработка базы данных", true, true);
    ASSERT_TRUE(WaitFor([&] { return viewer->Window() != nullptr && HeightOf(viewer->Window()) > 70; }));
    const winapi::RECT r = Bounds(viewer->Window());
    const int barY = r.bottom - 60 + 3, barX = r.left + 20 + 2;
    int previous = -1;
    for (const int percent : {0, 5, 40, 75, 100}) {
        SCOPED_TRACE(percent);
        viewer->SetPosition(percent);
        // Inside the bar's frame: the filled part less its outline.
        const int expected = std::max((410 - 4) * percent / 100 - 2, 0);
        const TScreenImage screen = CaptureUntil(
            [&](const TScreenImage& s) { return std::abs(FilledRun(s, barX + 1, barY) - expected) <= 2; });
        const int filled = FilledRun(screen, barX + 1, barY);
        EXPECT_NEAR(filled, expected, 2);
        EXPECT_GT(filled, previous);
        previous = filled;
    }
}

// A run as the program's runs use their viewer (app/run/ViewerProgress.h): it reports each
// step, asks for the user's cancel, and closes the window when it ends, whichever way. A test that
// fails before the cancel ends it when it goes.
class StepRun {
public:
    explicit StepRun(TRunProgress& viewer) : thread_([this, &viewer] { Run(viewer); }) {}
    ~StepRun() {
        abandoned_ = true;
        Join();
    }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    bool CancelledByUser() const { return cancelledByUser_; }

private:
    void Run(TRunProgress& viewer) {
        try {
            for (; !abandoned_; ++steps_) {
                viewer.SetString(10, "Проверено записей: " + std::to_string(steps_), 1, false, 0x8000, 1, 12,
                                 "");
                viewer.SetPosition(steps_ % 100);
                viewer.CheckCancel();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        } catch (const EProgressCancelByUser&) {
            cancelledByUser_ = true;
        }
        viewer.Finish();
    }

    std::atomic<bool> abandoned_{false};
    std::atomic<bool> cancelledByUser_{false};
    std::atomic<int> steps_{0};
    std::thread thread_;
};

TEST_F(ProgressWindowScreen, EscapeAndTheButtonStopTheRunAndTheWindowLeavesTheScreen) {
    for (const std::string action : {"Escape", "button"}) {
        SCOPED_TRACE(action);
        const TScreenImage before = CaptureScreen();
        ASSERT_FALSE(before.Empty()) << "xwd could not read the screen";
        const auto viewer = ViewerProgressFactory()("Восстановление записей");
        StepRun run(*viewer);
        ASSERT_TRUE(
            WaitFor([] { return AnyProgressWindow() != nullptr && HeightOf(AnyProgressWindow()) > 70; }));
        const HWND window = AnyProgressWindow();
        const winapi::RECT r = Bounds(window);
        // The window is on the screen, its bar moving.
        const TScreenImage shown = CaptureUntil([&](const TScreenImage& s) {
            return ChangedPixels(before, s, r) > (r.right - r.left) * (r.bottom - r.top) / 2 &&
                   FilledRun(s, r.left + 23, r.bottom - 57) > 0;
        });
        ASSERT_GT(ChangedPixels(before, shown, r), (r.right - r.left) * (r.bottom - r.top) / 2);
        ASSERT_TRUE(WaitFor([&] { return winapi::GetForegroundWindow() == window; }));

        ASSERT_TRUE(action == "button" ? ClickButton(window) : PressOver(window, "Escape"));
        ASSERT_TRUE(WaitFor([&] { return !winapi::IsWindow(window); })) << "the run did not end";
        run.Join();
        EXPECT_TRUE(run.CancelledByUser());
        // The screen shows again what it showed before the window.
        const TScreenImage after =
            CaptureUntil([&](const TScreenImage& s) { return ChangedPixels(before, s, r) == 0; });
        EXPECT_EQ(ChangedPixels(before, after, r), 0) << "the window's pixels stay on the screen";
    }
}

}  // namespace
