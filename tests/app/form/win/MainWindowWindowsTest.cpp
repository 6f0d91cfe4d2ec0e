// The main window on Windows as the system sees it: its controls follow the shared description,
// scaled to the window's pixels per inch, in the Tab order, with no caption cut; Enter in every box
// runs and Esc does nothing.

#include <gtest/gtest.h>

#include <cstring>

#include "app/form/win/Dpi.h"
#include "app/form/win/FormControls.h"
#include "app/framework/MainFormLayout.h"
#include "tests/app/form/win/FormWindowsDriver.h"
#include "tests/app/form/win/FormWindowsFixture.h"

using namespace form_driver;

namespace {

// A control's place in its parent's client area.
winapi::RECT ClientBounds(HWND control) {
    winapi::RECT rect = Bounds(control);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool SaysTheClientLibraryIsMissing(const TRecordingBoxes::TShownBox& box) {
    return box.Icon == TMsgIcon::Error && box.Caption == "Raruduzuz" &&
           box.Text.find("fbclient.dll") != std::string::npos;
}

}  // namespace

TEST_F(FormWindowsTest, ControlsFollowTheSharedDescriptionScaledToTheWindowsDpi) {
    TRecordingBoxes boxes;
    const auto window = MakeWindow(boxes);
    const int dpi = window->Dpi();
    EXPECT_EQ(TextOf(window->Handle()), std::string(MainFormLayout::kCaption));
    winapi::RECT client{};
    GetClientRect(window->Handle(), &client);
    EXPECT_EQ(client.right, ScaledToDpi(MainFormLayout::kClientWidth, dpi));
    EXPECT_EQ(client.bottom, ScaledToDpi(MainFormLayout::kClientHeight, dpi));

    for (const TFormControl& control : MainFormLayout::kControls) {
        SCOPED_TRACE(std::string(control.Name));
        const HWND handle = window->Control(control.Name);
        ASSERT_NE(handle, nullptr);
        const winapi::RECT bounds = ClientBounds(handle);
        EXPECT_EQ(bounds.left, ScaledToDpi(control.Bounds.Left, dpi));
        EXPECT_EQ(bounds.top, ScaledToDpi(control.Bounds.Top, dpi));
        const int browse = control.Kind == TFormControlKind::FilenameEdit ? MainFormLayout::kBrowseWidth : 0;
        EXPECT_EQ(bounds.right, ScaledToDpi(control.Bounds.Left + control.Bounds.Width - browse, dpi));
        EXPECT_EQ(bounds.bottom, ScaledToDpi(control.Bounds.Top + control.Bounds.Height, dpi));
        if (!control.Text.empty()) {
            EXPECT_EQ(TextOf(handle), std::string(control.Text));
            // The caption in the control's own font fits the control: nothing of it is cut.
            const SIZE drawn = DrawnExtent(handle, std::string(control.Text), 0);
            EXPECT_LE(drawn.cx, bounds.right - bounds.left);
            EXPECT_LE(drawn.cy, bounds.bottom - bounds.top);
        }
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_STYLE));
        EXPECT_EQ((style & ES_PASSWORD) != 0 && ClassOf(handle) == "Edit",
                  control.Kind == TFormControlKind::PasswordEdit);
    }
    const HWND browse = window->Control("FilenameEdit1.Browse");
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(TextOf(browse), std::string(MainFormLayout::kBrowseCaption));
    EXPECT_EQ(ClientBounds(browse).right, ScaledToDpi(16 + 497, dpi));
}

TEST_F(FormWindowsTest, TabGoesThroughTheBoxesAndTheButtonInTheirOrder) {
    TRecordingBoxes boxes;
    const auto window = MakeWindow(boxes);
    const char* order[] = {"FilenameEdit1", "Edit1", "Edit2", "Edit3", "Button1", "FilenameEdit1"};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(GetNextDlgTabItem(window->Handle(), window->Control(order[i]), FALSE),
                  window->Control(order[i + 1]));
    }
    // The password box hides its characters behind "*" and the run button is the default one.
    EXPECT_EQ(SendMessageW(window->Control("Edit3"), EM_GETPASSWORDCHAR, 0, 0), L'*');
    EXPECT_EQ(LOWORD(SendMessageW(window->Handle(), DM_GETDEFID, 0, 0)),
              GetDlgCtrlID(window->Control("Button1")));
}

TEST_F(FormWindowsTest, EnterInEveryBoxRunsAndEscDoesNothing) {
    TRecordingBoxes boxes;
    const auto window = MakeWindow(boxes);
    for (const char* name : {"FilenameEdit1", "Edit1", "Edit2", "Edit3"}) {
        SCOPED_TRACE(name);
        const std::size_t before = boxes.Shown.size();
        const HWND box = window->Control(name);
        SetFocus(box);
        PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
        window->ProcessMessages();
        EXPECT_EQ(boxes.Shown.size(), before) << "Esc started something";
        EXPECT_TRUE(winapi::IsWindow(window->Handle()));
        PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
        window->ProcessMessages();
        // No client library can be had here: the run ends in the box that says so.
        ASSERT_EQ(boxes.Shown.size(), before + 1);
        EXPECT_TRUE(SaysTheClientLibraryIsMissing(boxes.Shown.back())) << boxes.Shown.back().Text;
    }
}

// Texts pasted into the boxes, each run with what it holds then.
struct THostileInput {
    const char* Case;
    const char* Control;
    std::string Text;
};

class HostileInputTest : public FormWindowsTest, public ::testing::WithParamInterface<THostileInput> {};

TEST_P(HostileInputTest, EachEndsInTheBoxThatSaysTheClientLibraryIsMissing) {
    const THostileInput& input = GetParam();
    TRecordingBoxes boxes;
    const auto window = MakeWindow(boxes);
    const HWND box = window->Control(input.Control);
    SetWindowTextW(box, L"");
    SetFocus(box);
    // Pasted as a person pastes: through the clipboard.
    ASSERT_TRUE(OpenClipboard(window->Handle()));
    EmptyClipboard();
    const std::wstring wide = Utf8ToWide(input.Text);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    SendMessageW(box, WM_PASTE, 0, 0);
    EXPECT_EQ(window->ControlText(input.Control), input.Text);

    window->Button1Click();
    ASSERT_EQ(boxes.Shown.size(), 1U);
    EXPECT_TRUE(SaysTheClientLibraryIsMissing(boxes.Shown.front())) << boxes.Shown.front().Text;
    // The window goes on: a second run ends the same way.
    window->Button1Click();
    EXPECT_EQ(boxes.Shown.size(), 2U);
}

const std::string kLong(10000, 'W');
const std::string kLongCyrillic = [] {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "Ж";
    return text;
}();

INSTANTIATE_TEST_SUITE_P(
    Pasted, HostileInputTest,
    ::testing::Values(THostileInput{"LongFileName", "FilenameEdit1", "C:\\" + kLong},
                      THostileInput{"LongHost", "Edit1", kLongCyrillic},
                      THostileInput{"LongPort", "Edit2", kLong},
                      THostileInput{"LongPassword", "Edit3", kLongCyrillic},
                      THostileInput{"PortAbc", "Edit2", "abc"}, THostileInput{"PortZero", "Edit2", "0"},
                      THostileInput{"Port70000", "Edit2", "70000"},
                      THostileInput{"PortMinusOne", "Edit2", "-1"},
                      THostileInput{"CyrillicQuotedFileName", "FilenameEdit1", "C:\\Базы\\\"АЗС\" 'юг'.fdb"},
                      THostileInput{"CyrillicQuotedPassword", "Edit3", "па\"ро'ль"}),
    [](const ::testing::TestParamInfo<THostileInput>& info) { return std::string(info.param.Case); });

// The layout at the pixels per inch of 100 %, 125 % and 150 % scaling: every control where the
// description puts it, scaled, and every caption whole in its font of that size.
class ScaledLayoutTest : public FormWindowsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ScaledLayoutTest, EveryControlIsScaledAndNoCaptionIsCut) {
    const int dpi = GetParam();
    TRecordingBoxes boxes;
    auto window = MakeWindow(boxes);
    // The controls go with the window, before their fonts.
    auto controls = std::make_unique<TFormControls>(window->Handle());
    controls->LayOut(dpi);
    for (const TFormControl& control : MainFormLayout::kControls) {
        SCOPED_TRACE(std::string(control.Name));
        const HWND handle = controls->Control(control.Name);
        const winapi::RECT bounds = ClientBounds(handle);
        EXPECT_EQ(bounds.left, ScaledToDpi(control.Bounds.Left, dpi));
        EXPECT_EQ(bounds.top, ScaledToDpi(control.Bounds.Top, dpi));
        EXPECT_EQ(bounds.bottom, ScaledToDpi(control.Bounds.Top + control.Bounds.Height, dpi));
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)), sizeof font, &font);
        if (control.Kind != TFormControlKind::Label) {
            EXPECT_EQ(-font.lfHeight, ScaledToDpi(control.FontPixels, dpi));
        }
        if (control.Text.empty()) continue;
        const SIZE drawn = DrawnExtent(handle, std::string(control.Text), 0);
        EXPECT_LE(drawn.cx, bounds.right - bounds.left);
        EXPECT_LE(drawn.cy, bounds.bottom - bounds.top);
    }
    window.reset();
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScaledLayoutTest, ::testing::Values(96, 120, 144));
