// The main window and its boxes on the X screen that Wine draws on, read with xwd and driven with
// xdotool as a person would: the window on the screen is what it drew, the boxes after a run lie
// wholly on the screen and fit their texts, and the program takes the next click.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/form/win/FormControls.h"
#include "app/form/win/MessageBoxWindow.h"
#include "app/form/win/WinMessageBoxes.h"
#include "app/framework/MainFormLayout.h"
#include "tests/app/form/win/FormWindowsDriver.h"
#include "tests/app/form/win/FormWindowsFixture.h"

using namespace form_driver;

namespace {

constexpr int kBoxTextId = TMessageBoxWindow::kTextId;

// What a box on the screen showed: checked by the thread that watched it.
struct TSeenBox {
    bool Seen = false;
    bool OnScreen = false;
    bool TextFits = false;
    bool Drawn = false;
    std::string Text;
};

// Watches for the next box of the process, looks at it, keeps its picture and presses Enter.
TSeenBox WatchAndCloseBox(const std::string& pictureName) {
    TSeenBox seen;
    const HWND box = WaitForWindowOfClass("RaruduzMessageBoxClass");
    if (!box) return seen;
    seen.Seen = true;
    const winapi::RECT bounds = Bounds(box);
    seen.OnScreen = LiesWithin(bounds, WorkAreaOf(box));
    const HWND text = GetDlgItem(box, kBoxTextId);
    seen.Text = TextOf(text);
    const winapi::RECT textBounds = Bounds(text);
    winapi::RECT textClient{};
    GetClientRect(text, &textClient);
    const SIZE drawn = DrawnExtent(text, seen.Text, textClient.right);
    seen.TextFits = text && drawn.cy <= textClient.bottom && drawn.cx <= textClient.right;
    seen.Drawn = WaitFor([&] { return ShowsInk(CaptureScreen(), textBounds); }, 10000);
    if (!pictureName.empty()) KeepScreen(pictureName);
    Xdotool("key Return");
    WaitFor([&] { return !IsWindowVisible(box); }, 10000);
    return seen;
}

class MainWindowScreenTest : public FormWindowsTest {
protected:
    void SetUp() override { SKIP_UNLESS_UNDER_WINE(); }
};

}  // namespace

TEST_F(MainWindowScreenTest, TheWindowOnTheScreenShowsEveryCaptionAndLiesOnTheWorkArea) {
    TRecordingBoxes boxes;
    const auto window = MakeWindow(boxes);
    window->Show();
    PumpFor(500);
    const winapi::RECT frame = Bounds(window->Handle());
    EXPECT_TRUE(LiesWithin(frame, WorkAreaOf(window->Handle())));
    // Each caption on the screen: ink within the control's bounds.
    TScreenImage screen;
    ASSERT_TRUE(WaitFor([&] {
        PumpFor(50);
        screen = CaptureScreen();
        for (const TFormControl& control : MainFormLayout::kControls) {
            if (!control.Text.empty() && !ShowsInk(screen, Bounds(window->Control(control.Name))))
                return false;
        }
        return true;
    }));
    KeepScreen("main-window");

    // PrintWindow is no measure here: under Wine what it prints of the labels differs from what the
    // screen shows in a quarter of their pixels (their background too), so the controls' texts
    // and places are checked against the description instead (MainWindowWindowsTest.cpp).
}

TEST_F(MainWindowScreenTest, TheClientLibraryBoxLiesOnTheScreenFitsItsTextAndTheWindowTakesTheNextClick) {
    TWinMessageBoxes boxes("Raruduzuz");
    const auto window = MakeWindow(boxes);
    window->Show();
    PumpFor(300);
    TSeenBox seen;
    std::thread watcher([&] { seen = WatchAndCloseBox("box-client-library"); });
    window->Button1Click();
    watcher.join();
    ASSERT_TRUE(seen.Seen);
    EXPECT_TRUE(seen.OnScreen);
    EXPECT_TRUE(seen.TextFits);
    EXPECT_TRUE(seen.Drawn);
    EXPECT_NE(seen.Text.find("fbclient.dll"), std::string::npos) << seen.Text;

    // The next click on the button runs again, and ends in the same box.
    TSeenBox next;
    std::atomic<bool> done{false};
    std::thread clicker([&] {
        ClickMiddle(window->Control("Button1"));
        next = WatchAndCloseBox("");
        done = true;
    });
    EXPECT_TRUE(WaitFor([&] {
        window->ProcessMessages();
        return done.load();
    }));
    clicker.join();
    EXPECT_TRUE(next.Seen);
    EXPECT_EQ(next.Text, seen.Text);

    // Enter, with the keyboard back where it was before the box, runs again too.
    TSeenBox afterEnter;
    done = false;
    std::thread presser([&] {
        Xdotool("key Return");
        afterEnter = WatchAndCloseBox("");
        done = true;
    });
    EXPECT_TRUE(WaitFor([&] {
        window->ProcessMessages();
        return done.load();
    }));
    presser.join();
    EXPECT_TRUE(afterEnter.Seen);
}

TEST_F(MainWindowScreenTest, HostileTextsEndInABoxWhollyOnTheScreen) {
    TWinMessageBoxes boxes("Raruduzuz");
    const auto window = MakeWindow(boxes);
    window->Show();
    PumpFor(300);
    const std::string longText(10000, 'W');
    const struct {
        const char* Control;
        std::string Text;
    } inputs[] = {{"FilenameEdit1", "C:\\" + longText},
                  {"Edit1", longText},
                  {"Edit2", longText},
                  {"Edit3", longText},
                  {"Edit2", "abc"},
                  {"Edit2", "0"},
                  {"Edit2", "70000"},
                  {"Edit2", "-1"},
                  {"FilenameEdit1", "C:\\Базы\\\"АЗС\" 'юг'.fdb"},
                  {"Edit3", "па\"ро'ль"}};
    for (const auto& input : inputs) {
        SCOPED_TRACE(std::string(input.Control) + " = " + input.Text.substr(0, 40));
        window->SetControlText(input.Control, input.Text);
        TSeenBox seen;
        const bool first = &input == &inputs[0];
        std::thread watcher([&] { seen = WatchAndCloseBox(first ? "box-after-long-file-name" : ""); });
        window->Button1Click();
        watcher.join();
        EXPECT_TRUE(seen.Seen);
        EXPECT_TRUE(seen.OnScreen);
        EXPECT_TRUE(seen.TextFits);
        EXPECT_NE(seen.Text.find("fbclient.dll"), std::string::npos) << seen.Text;
    }
}

TEST_F(MainWindowScreenTest, TheBrowseButtonOpensTheFileDialogWithTheDatabaseFilter) {
    TRecordingBoxes boxes;
    const auto window = MakeWindow(boxes);
    window->Show();
    PumpFor(300);
    std::vector<std::string> filters;
    bool seen = false;
    std::thread watcher([&] {
        const HWND dialog = WaitForWindowOfClass("#32770");
        if (!dialog) return;
        seen = true;
        // The file-type list of the dialog (cmb1).
        const HWND types = GetDlgItem(dialog, 0x470);
        const auto count = SendMessageW(types, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::wstring item(static_cast<std::size_t>(SendMessageW(types, CB_GETLBTEXTLEN, i, 0)) + 1,
                              L'\0');
            SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
            filters.push_back(WideToUtf8(item.c_str()));
        }
        WaitFor([&] { return ShowsInk(CaptureScreen(), Bounds(dialog)); }, 10000);
        PumpFor(500);
        KeepScreen("file-dialog");
        Xdotool("key Escape");
        if (!WaitFor([&] { return !IsWindowVisible(dialog); }, 5000))
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    const std::string before = window->ControlText("FilenameEdit1");
    ClickMiddle(window->Control("FilenameEdit1.Browse"));
    // The click reaches the button through the thread's messages; the dialog's own loop runs then.
    WaitFor([&] {
        window->ProcessMessages();
        return seen;
    });
    watcher.join();
    ASSERT_TRUE(seen);
    EXPECT_EQ(filters, (std::vector<std::string>{"База данных (*.gdb)", "База данных (*.fdb)"}));
    EXPECT_EQ(window->ControlText("FilenameEdit1"), before) << "a cancelled dialog changed the file box";
}
