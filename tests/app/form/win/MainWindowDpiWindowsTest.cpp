// The main window at the system's pixels per inch as set in the Wine prefix (96, 120 or 144, one
// run each: scripts/wine-dpi-test.sh passes the value in RARUDUZ_EXPECTED_DPI). The program carries
// the window's own manifest, so that the system treats it as it treats RaruduzUZ.exe. The window
// must report that value, lay every control out as the shared description scaled to it, fit each
// caption in its own font, and on the X screen lie wholly on the screen at the size it reports, with
// ink where each caption is drawn.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/form/win/Dpi.h"
#include "app/form/win/FormControls.h"
#include "app/framework/MainFormLayout.h"
#include "tests/app/form/win/FormWindowsDriver.h"
#include "tests/app/form/win/FormWindowsFixture.h"

using namespace form_driver;

namespace {

// The value the prefix was given; 0 when the program was not started by the script that sets it.
int ExpectedDpi() {
    const char* value = std::getenv("RARUDUZ_EXPECTED_DPI");
    return value ? std::atoi(value) : 0;
}

winapi::RECT ClientBounds(HWND control) {
    winapi::RECT rect = Bounds(control);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The caption's extent measured with GetTextExtentPoint32W in the control's DC and its own font.
SIZE CaptionExtent(HWND control) {
    const std::wstring text = Utf8ToWide(TextOf(control));
    const HDC dc = winapi::GetDC(control);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    const HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    winapi::ReleaseDC(control, dc);
    return extent;
}

// Where the control draws its caption, in screen pixels: a label from its top left corner, a
// button in its middle.
winapi::RECT CaptionArea(HWND control) {
    const winapi::RECT bounds = Bounds(control);
    const SIZE extent = CaptionExtent(control);
    if (ClassOf(control) == "Button") {
        const int left = (bounds.left + bounds.right - extent.cx) / 2;
        const int top = (bounds.top + bounds.bottom - extent.cy) / 2;
        return {left, top, left + extent.cx, top + extent.cy};
    }
    return {bounds.left, bounds.top, bounds.left + extent.cx, bounds.top + extent.cy};
}

class MainWindowDpiTest : public FormWindowsTest {
protected:
    void SetUp() override {
        SKIP_UNLESS_UNDER_WINE();
        if (Dpi == 0)
            GTEST_SKIP() << "run by scripts/wine-dpi-test.sh, which sets the prefix's pixels per inch";
    }

    const int Dpi = ExpectedDpi();
};

}  // namespace

TEST_F(MainWindowDpiTest, TheSystemAndTheWindowReportThePrefixsDpi) {
    const HDC screen = winapi::GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), Dpi) << "the prefix's LogPixels did not reach the system";
    winapi::ReleaseDC(nullptr, screen);
    TRecordingBoxes boxes;
    const auto window = MakeWindow(boxes);
    EXPECT_EQ(WindowDpi(window->Handle()), Dpi);
    EXPECT_EQ(window->Dpi(), Dpi);
}

TEST_F(MainWindowDpiTest, EveryControlIsTheDescriptionScaledAndEveryCaptionFitsInItsOwnFont) {
    TRecordingBoxes boxes;
    const auto window = MakeWindow(boxes);
    winapi::RECT client{};
    GetClientRect(window->Handle(), &client);
    EXPECT_EQ(client.right, ScaledToDpi(MainFormLayout::kClientWidth, Dpi));
    EXPECT_EQ(client.bottom, ScaledToDpi(MainFormLayout::kClientHeight, Dpi));
    for (const TFormControl& control : MainFormLayout::kControls) {
        SCOPED_TRACE(std::string(control.Name));
        const HWND handle = window->Control(control.Name);
        ASSERT_NE(handle, nullptr);
        const winapi::RECT bounds = ClientBounds(handle);
        const int browse = control.Kind == TFormControlKind::FilenameEdit ? MainFormLayout::kBrowseWidth : 0;
        EXPECT_EQ(bounds.left, ScaledToDpi(control.Bounds.Left, Dpi));
        EXPECT_EQ(bounds.top, ScaledToDpi(control.Bounds.Top, Dpi));
        EXPECT_EQ(bounds.right, ScaledToDpi(control.Bounds.Left + control.Bounds.Width - browse, Dpi));
        EXPECT_EQ(bounds.bottom, ScaledToDpi(control.Bounds.Top + control.Bounds.Height, Dpi));
        if (control.Text.empty()) continue;
        EXPECT_EQ(TextOf(handle), std::string(control.Text));
        const SIZE extent = CaptionExtent(handle);
        EXPECT_GT(extent.cx, 0);
        EXPECT_LE(extent.cx, bounds.right - bounds.left) << "caption cut at its right end";
        EXPECT_LE(extent.cy, bounds.bottom - bounds.top) << "caption cut at its bottom";
    }
    const HWND browse = window->Control("FilenameEdit1.Browse");
    ASSERT_NE(browse, nullptr);
    const winapi::RECT browseBounds = ClientBounds(browse);
    EXPECT_EQ(browseBounds.right, ScaledToDpi(16 + 497, Dpi));
    EXPECT_LE(CaptionExtent(browse).cx, browseBounds.right - browseBounds.left);
}

TEST_F(MainWindowDpiTest, OnTheScreenTheWindowLiesWhollyAtItsSizeWithInkInEveryCaption) {
    TRecordingBoxes boxes;
    const auto window = MakeWindow(boxes);
    window->Show();
    PumpFor(500);
    const winapi::RECT frame = Bounds(window->Handle());
    winapi::RECT client{};
    GetClientRect(window->Handle(), &client);
    EXPECT_GE(frame.right - frame.left, client.right);
    EXPECT_GE(frame.bottom - frame.top, client.bottom);

    std::vector<HWND> captions;
    for (const TFormControl& control : MainFormLayout::kControls) {
        if (!control.Text.empty()) captions.push_back(window->Control(control.Name));
    }
    captions.push_back(window->Control("FilenameEdit1.Browse"));
    TScreenImage screen;
    const bool drawn = WaitFor([&] {
        PumpFor(50);
        screen = CaptureScreen();
        for (const HWND caption : captions) {
            if (!ShowsInk(screen, CaptionArea(caption))) return false;
        }
        return true;
    });
    KeepScreen("main-window-" + std::to_string(Dpi) + "dpi");
    ASSERT_FALSE(screen.Empty());
    EXPECT_TRUE(LiesWithin(frame, winapi::RECT{0, 0, screen.Width, screen.Height}))
        << "frame " << frame.left << "," << frame.top << "-" << frame.right << "," << frame.bottom << " on a "
        << screen.Width << "x" << screen.Height << " screen";
    EXPECT_TRUE(drawn) << "a caption's area shows no ink on the screen";
    for (const HWND caption : captions) {
        EXPECT_TRUE(ShowsInk(screen, CaptionArea(caption))) << TextOf(caption);
    }
}
