// The progress window as Windows makes it, under Wine on the test command's X
// display, driven as a person would: xdotool moves the pointer, presses keys
// and clicks; the system's own calls tell where its windows are and which has
// the foreground. What the screen shows is checked in
// ProgressWindowScreenWindowsTest.cpp. Skipped where the tests do not run under Wine.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "tests/progress/support/ProgressViewerAccess.h"
#include "tests/progress/support/ThreadCount.h"
#include "tests/progress/support/ViewerWait.h"
#include "tests/progress/viewer/win/WineWindowDriver.h"

namespace {

using Access = ProgressViewerAccess;
using namespace wine_driver;

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window) {
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
}

// Waits until a viewer in block mode has drawn `frames` more frames: its block moves on each.
bool WaitFrames(const TProgressViewer& viewer, int frames) {
    double last = viewer.Position();
    return WaitFor([&] {
        if (viewer.Position() != last) {
            last = viewer.Position();
            --frames;
        }
        return frames <= 0;
    });
}

class ProgressWindowWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ProgressViewerUnitInitialize(); }
    static void TearDownTestSuite() { ProgressViewerUnitFinalize(); }

    void SetUp() override {
        if (!RunsUnderWine()) GTEST_SKIP() << "needs Wine on an X display, with xdotool and xwd";
    }

    // Creates a viewer (with its OnCancel, when given) and waits until its window
    // has been laid out to its text.
    static std::unique_ptr<TProgressViewer> Shown(bool button = true, bool percentMode = true,
                                                  TCancelEvent onCancel = {}) {
        auto viewer = TProgressViewer::Create("Обработка базы данных", percentMode, button);
        if (onCancel) viewer->SetOnCancel(std::move(onCancel));
        EXPECT_TRUE(WaitFor([&] {
            const HWND window = viewer->Window();
            return window != nullptr && Bounds(window).bottom - Bounds(window).top > 70;
        }));
        return viewer;
    }
};

TEST_F(ProgressWindowWindows, IsATopmostToolPopupOfItsClassCentredAboveTheWorkArea) {
    auto viewer = Shown();
    const HWND window = viewer->Window();
    EXPECT_EQ(ClassOf(window), L"ProgressViewerFormClass");
    EXPECT_EQ(TextOf(window), L"ProgressWnd");
    EXPECT_EQ(
        GetWindowLongPtrW(window, GWL_STYLE) & (WS_POPUP | WS_VISIBLE | WS_CHILD | WS_CAPTION | WS_BORDER),
        static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST),
              static_cast<LONG_PTR>(WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
    winapi::RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const winapi::RECT r = Bounds(window);
    EXPECT_EQ(r.right - r.left, 450);
    EXPECT_EQ(r.bottom - r.top, Access::TextBlockHeight(*viewer) + 70);
    EXPECT_EQ(r.left, (area.right - area.left - 450) / 2);
    EXPECT_EQ(r.bottom, area.bottom - 100);
    EXPECT_TRUE(WaitFor([&] { return winapi::GetForegroundWindow() == window; }));

    // The system's push button, its caption in UTF-16, 100 by 25 at the bottom right.
    const HWND button = ButtonOf(window);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(ClassOf(button), L"Button");
    EXPECT_EQ(TextOf(button), L"Отмена (Esc)");
    EXPECT_EQ(GetDlgCtrlID(button), 0);
    EXPECT_TRUE(IsWindowVisible(button));
    const winapi::RECT b = Bounds(button);
    EXPECT_EQ(b.left - r.left, 450 - 120);
    EXPECT_EQ(b.top - r.top, (r.bottom - r.top) - 30);
    EXPECT_EQ(b.right - b.left, 100);
    EXPECT_EQ(b.bottom - b.top, 25);

    // A window of another kind shown later stays below it.
    const OtherWindow other;
    for (HWND above = GetWindow(other.Get(), GW_HWNDPREV); above != nullptr;
         above = GetWindow(above, GW_HWNDPREV))
        if (above == window) return;
    ADD_FAILURE() << "the progress window is not above the later window";
}

TEST_F(ProgressWindowWindows, EscapeAndTheButtonCancelOtherKeysAndTheCloseCommandDoNot) {
    struct Case {
        std::string action;
        bool cancels;
    };
    const std::vector<Case> cases{{"key a", false}, {"close", false}, {"escape", true}, {"click", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        std::atomic<int> calls{0};
        // A handler that raises must not stop the window thread.
        auto viewer = Shown(true, false, [&](TProgressViewer&) {
            ++calls;
            throw Exception("handler failed");
        });
        const HWND window = viewer->Window();
        ASSERT_TRUE(WaitFor([&] { return winapi::GetForegroundWindow() == window; }));
        if (c.action == "click") {
            ASSERT_TRUE(ClickButton(window));
        } else if (c.action == "close") {
            ASSERT_TRUE(PressOver(window, "alt+F4"));  // the system's close command
        } else if (c.action == "key a") {
            ASSERT_TRUE(PressOver(window, "a"));
        } else {
            ASSERT_TRUE(PressOver(window, "Escape"));
        }
        if (c.cancels) {
            EXPECT_TRUE(WaitFor([&] { return viewer->Cancelled() && calls == 1; }));
            // Every later press calls the handler again. A click leaves the keyboard
            // focus with the button, as Windows does, so a click follows a click.
            ASSERT_TRUE(c.action == "click" ? ClickButton(window) : PressOver(window, "Escape"));
            EXPECT_TRUE(WaitFor([&] { return calls == 2; }));
        } else {
            // Keys are handled in the order they came: once the Esc after it has
            // cancelled, the key before it has been handled too.
            ASSERT_TRUE(PressOver(window, "Escape"));
            EXPECT_TRUE(WaitFor([&] { return viewer->Cancelled(); }));
            ASSERT_TRUE(WaitFrames(*viewer, 2));
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(winapi::IsWindow(window) && IsWindowVisible(window));
        }
    }
}

TEST_F(ProgressWindowWindows, RequestedWidthAndButtonVisibilityApplyWithinAFrame) {
    auto viewer = Shown(false);
    const HWND window = viewer->Window();
    const HWND button = ButtonOf(window);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(IsWindowVisible(button));  // the button exists but stays hidden
    viewer->SetRequestedButtonVisible(true);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(button) != FALSE; }));
    viewer->SetRequestedWidth(100);
    EXPECT_TRUE(WaitFor([&] { return Bounds(window).right - Bounds(window).left == 225; }));
    winapi::RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(Bounds(window).left, (area.right - area.left - 225) / 2);
    viewer->SetRequestedButtonVisible(false);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(button); }));
    ASSERT_TRUE(PressOver(window, "Escape"));
    EXPECT_TRUE(WaitFor([&] { return viewer->Cancelled(); }));
}

TEST_F(ProgressWindowWindows, ADirectStopRequestRemovesTheWindowAndTheOwnerStillReleasesTheViewer) {
    auto viewer = Shown();
    const HWND window = viewer->Window();
    viewer->Terminate();
    EXPECT_TRUE(WaitFor([&] { return viewer->Window() == nullptr && !winapi::IsWindow(window); }));
    viewer.reset();
}

TEST_F(ProgressWindowWindows, TwoViewersEachReceiveTheirOwnEscapeAndButtonPresses) {
    auto first = Shown();
    auto second = Shown();
    ASSERT_NE(first->Window(), second->Window());
    // A narrower second window leaves the first one's button uncovered.
    second->SetRequestedWidth(225);
    ASSERT_TRUE(
        WaitFor([&] { return Bounds(second->Window()).right - Bounds(second->Window()).left == 225; }));
    // The later window has the foreground and lies above the first: Esc goes to it alone.
    ASSERT_TRUE(WaitFor([&] { return winapi::GetForegroundWindow() == second->Window(); }));
    ASSERT_TRUE(PressOver(second->Window(), "Escape"));
    EXPECT_TRUE(WaitFor([&] { return second->Cancelled(); }));
    EXPECT_FALSE(first->Cancelled());
    // A click on the first one's button cancels the first one (and brings it above the second).
    ASSERT_TRUE(ClickButton(first->Window()));
    EXPECT_TRUE(WaitFor([&] { return first->Cancelled(); }));
}

TEST_F(ProgressWindowWindows, FinishRemovesTheWindowAndGivesTheForegroundBack) {
    const OtherWindow other;
    ASSERT_EQ(winapi::GetForegroundWindow(), other.Get());
    const int threads = ThreadCount();
    auto viewer = Shown();
    const HWND window = viewer->Window();
    EXPECT_EQ(Access::PrevForeground(*viewer), other.Get());
    ASSERT_TRUE(WaitFor([&] { return winapi::GetForegroundWindow() == window; }));
    viewer->Finish();
    EXPECT_FALSE(winapi::IsWindow(window));
    EXPECT_TRUE(WaitFor([&] {
        OtherWindow::Pump();
        return winapi::GetForegroundWindow() == other.Get();
    }));
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() <= threads; }));
}

TEST_F(ProgressWindowWindows, ManyCreateFinishCyclesLeaveNothingBehind) {
    auto cycle = [] { TProgressViewer::Create("cycle", false, true)->Finish(); };
    cycle();  // first use loads what stays loaded (fonts, the button's class)
    const int threads = ThreadCount();
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    const DWORD gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    for (int i = 0; i < 100; ++i) cycle();
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() <= threads; }));
    DWORD handlesAfter = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handlesAfter);
    EXPECT_LE(handlesAfter, handles);
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiObjects);
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), userObjects);
    EXPECT_EQ(FindWindowExW(nullptr, nullptr, L"ProgressViewerFormClass", nullptr), nullptr);
}

}  // namespace
