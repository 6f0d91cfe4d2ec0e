// The confirmation box with its details on Windows, made from a fixed list of rows: its buttons,
// the details unfolded in columns, a place wholly on the screen, Ctrl+C, Enter and Esc.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "app/form/win/MessageBoxWindow.h"
#include "app/run/RestoredRowsPreview.h"
#include "platform/datetime/DateTime.h"
#include "platform/db/IBErrorCauses.h"
#include "tests/app/form/win/FormWindowsDriver.h"
#include "tests/support/wine/WineHost.h"

using namespace form_driver;

namespace {

// The line end is "\r\n" because the text is read back from the control and compared whole, line
// ends included.
const char* const kQuestion = "Будет добавлено 3 записей.\r\nСохранить изменения в базе данных?";

// Runs three made-up rows through the real preview, so the details have the form the program gives
// them. The rows differ in the width of their numbers and names, one has quotes of both kinds and
// one an empty car text, which is what puts the columns to the test.
std::string FixedRows() {
    TRestoredRowsPreview preview;
    const struct {
        int Controller, Record, Op;
        TLitres Litres;
        const char* OpName;
        const char* Car;
    } rows[] = {{3, 42, 7, 455, "Иванов", "А123ВС 77"},
                {3, 43, 7, 120, "Иванов", "\"Газель\" 'юг'"},
                {11, 1, 12, 10002, "Петрова-Водкина", ""}};
    for (const auto& r : rows) {
        TTideLogRow row;
        row.Controller = r.Controller;
        row.RecordNumber = r.Record;
        row.OpId = r.Op;
        row.OpNumber = r.Op;
        row.Litres = r.Litres;
        row.OpShortName = r.OpName;
        row.CarText = r.Car;
        // A fixed date plus half a day, that is noon, and not the clock's time, so each run of the
        // test gets the same rows.
        row.Time = EncodeDate(2026, 12, 16) + 0.5;
        preview.Add(row);
    }
    return preview.Text();
}

// Empty means either that the clipboard could not be opened, as when another window holds it, or
// that it has no Unicode text. A caller that waits for a copy has to ask again.
std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // The memory stays the clipboard's own: it is copied into the string while locked, and is
        // neither freed nor used after the clipboard is closed.
        text = WideToUtf8(static_cast<const wchar_t*>(GlobalLock(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// The widest line of a text.
std::string WidestLine(const std::string& text) {
    std::string widest;
    std::size_t start = 0;
    // With "ab\r\ncde" the first pass takes "ab" without its "\r" and moves to 4. The second finds
    // no "\n", so the end is the size, 7, and the start becomes 8, which ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Lengths are compared in UTF-16 units, since a Cyrillic letter takes two bytes in UTF-8
        // and would count double. The longest line is the widest only in a fixed-pitch font, which
        // the test of the details checks too.
        if (Utf8ToWide(line).size() > Utf8ToWide(widest).size()) widest = line;
        start = end + 1;
    }
    return widest;
}

}  // namespace

TEST(MessageBoxWindowWindowsTest, TheConfirmationUnfoldsItsRowsInColumnsAndStaysOnTheScreen) {
    const std::string details = FixedRows();
    TMessageBoxWindow box(nullptr, "Внимание!", kQuestion, TMsgButtons::OkCancel, TMsgIcon::Information,
                          details);
    box.Create();
    EXPECT_EQ(TextOf(box.Handle()), "Внимание!");
    EXPECT_EQ(TextOf(GetDlgItem(box.Handle(), IDOK)), "ОК");
    EXPECT_EQ(TextOf(GetDlgItem(box.Handle(), IDCANCEL)), "Отмена");
    EXPECT_EQ(TextOf(box.DetailsButton()), "Подробнее…");
    EXPECT_FALSE(IsWindowVisible(box.DetailsControl()));
    EXPECT_TRUE(LiesWithin(Bounds(box.Handle()), WorkAreaOf(box.Handle())));
    // The question whole, in the lines it was given.
    winapi::RECT text{};
    GetClientRect(box.TextControl(), &text);
    EXPECT_EQ(TextOf(box.TextControl()), kQuestion);
    EXPECT_LE(DrawnExtent(box.TextControl(), kQuestion, text.right).cy, text.bottom);
    EXPECT_FALSE(GetWindowLongPtrW(box.TextControl(), GWL_STYLE) & WS_VSCROLL) << "a short text scrolls";
    if (RunsUnderWine()) {
        PumpFor(500);
        KeepScreen("confirmation");
    }

    box.ToggleDetails();
    // IsWindowVisible also asks the parents, so this holds only if the box itself is on view.
    EXPECT_TRUE(IsWindowVisible(box.DetailsControl()));
    EXPECT_EQ(TextOf(box.DetailsButton()), "Скрыть подробности");
    EXPECT_TRUE(LiesWithin(Bounds(box.Handle()), WorkAreaOf(box.Handle())));
    // Every row on a line of its own, none wrapped: the widest fits the details' width.
    winapi::RECT client{};
    GetClientRect(box.DetailsControl(), &client);
    EXPECT_LE(DrawnExtent(box.DetailsControl(), WidestLine(details), 0).cx, client.right);
    SCROLLBARINFO horizontal{};
    // GetScrollBarInfo fails unless the size is set first. The state would then stay zero and the
    // check below would fail.
    horizontal.cbSize = sizeof horizontal;
    GetScrollBarInfo(box.DetailsControl(), OBJID_HSCROLL, &horizontal);
    EXPECT_TRUE(horizontal.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE))
        << "the rows need the horizontal scroll bar";
    // The edit control counts wrapped lines as lines of their own, so one wrapped row would make
    // its count larger than the number of "\n" plus one.
    EXPECT_EQ(SendMessageW(box.DetailsControl(), EM_GETLINECOUNT, 0, 0),
              static_cast<LRESULT>(std::count(details.begin(), details.end(), '\n') + 1));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(box.DetailsControl(), WM_GETFONT, 0, 0)), sizeof font,
               &font);
    // The low two bits hold the pitch and the higher ones the family: 0x31 & 3 is 1, FIXED_PITCH.
    // Without a fixed pitch, columns padded with spaces would not line up.
    EXPECT_EQ(font.lfPitchAndFamily & 3, FIXED_PITCH);
    if (RunsUnderWine()) {
        PumpFor(500);
        KeepScreen("confirmation-details");
    }
    box.ToggleDetails();
    EXPECT_FALSE(IsWindowVisible(box.DetailsControl()));
    EXPECT_EQ(TextOf(box.DetailsButton()), "Подробнее…");
}

TEST(MessageBoxWindowWindowsTest, AWordLongerThanTheScreenBreaksAndAHugeTextScrollsInsideTheScreen) {
    std::string huge;
    // 400 lines of over 200 characters each, far more than a screen can hold at once.
    for (int i = 0; i < 400; ++i) huge += "Строка " + std::to_string(i) + ": " + std::string(200, 'W') + "\n";
    TMessageBoxWindow box(nullptr, "Внимание!", huge, TMsgButtons::Ok, TMsgIcon::Error,
                          std::string(5000, 'x'));
    box.Create();
    const winapi::RECT work = WorkAreaOf(box.Handle());
    EXPECT_TRUE(LiesWithin(Bounds(box.Handle()), work));
    // The text may take at most half of the work area's height, which leaves room for the buttons
    // and the unfolded details.
    EXPECT_LE(Bounds(box.TextControl()).bottom - Bounds(box.TextControl()).top, (work.bottom - work.top) / 2);
    EXPECT_EQ(GetDlgItem(box.Handle(), IDCANCEL), nullptr);
    box.ToggleDetails();
    EXPECT_TRUE(LiesWithin(Bounds(box.Handle()), work));
}

TEST(MessageBoxWindowWindowsTest, ABoxWithoutDetailsHasNoDetailsButton) {
    TMessageBoxWindow box(nullptr, "Raruduzuz", "Не найдена клиентская библиотека", TMsgButtons::Ok,
                          TMsgIcon::Error, "");
    box.Create();
    EXPECT_NE(GetDlgItem(box.Handle(), IDOK), nullptr);
    EXPECT_EQ(GetDlgItem(box.Handle(), IDCANCEL), nullptr);
    // GetDlgItem finds hidden children too, so null means that the button was not made at all, not
    // merely hidden.
    EXPECT_EQ(GetDlgItem(box.Handle(), TMessageBoxWindow::kDetailsButtonId), nullptr);
    EXPECT_EQ(box.CopiedText(),
              "---------------------------\r\nRaruduzuz\r\n---------------------------\r\n"
              "Не найдена клиентская библиотека\r\n---------------------------\r\n");
}

// What the run shows when the server refuses the connection: the program's sentence above the
// client's text, which ends with the system's own words. The run cannot get there under Wine,
// which has no Firebird client for Windows, so the box is made from that text.
TEST(MessageBoxWindowWindowsTest, TheBoxAfterARefusedConnectionLiesOnTheScreenAndFitsItsText) {
    const std::string text =
        IBErrorAdvice(TIBErrorCause::ServerUnreachable) +
        "\r\nUnable to complete network request to host \"10.0.0.5\".\r\n"
        "Failed to establish a connection.\r\n"
        "Подключение не установлено, т.к. конечный компьютер отверг запрос на подключение.";
    TMessageBoxWindow box(nullptr, "Raruduzuz", text, TMsgButtons::Ok, TMsgIcon::Error, "");
    box.Create();
    EXPECT_TRUE(LiesWithin(Bounds(box.Handle()), WorkAreaOf(box.Handle())));
    EXPECT_EQ(TextOf(box.TextControl()), text);
    winapi::RECT client{};
    GetClientRect(box.TextControl(), &client);
    EXPECT_LE(DrawnExtent(box.TextControl(), text, client.right).cy, client.bottom);
    EXPECT_FALSE(GetWindowLongPtrW(box.TextControl(), GWL_STYLE) & WS_VSCROLL) << "a text this short scrolls";
    if (RunsUnderWine()) {
        // The screen is read only once below, so the box needs this time to be painted first.
        PumpFor(500);
        EXPECT_TRUE(ShowsInk(CaptureScreen(), Bounds(box.TextControl())));
        KeepScreen("box-refused-connection");
    }
}

TEST(MessageBoxWindowWindowsTest, CtrlCCopiesTheWholeBoxEnterAnswersOkAndEscCancel) {
    if (!RunsUnderWine()) GTEST_SKIP() << "needs Wine on an X display, with xdotool";
    const std::string details = FixedRows();
    for (const auto& [keys, answer] :
         {std::pair<std::string, TModalResult>{"ctrl+c Escape", TModalResult::Cancel},
          {"Return", TModalResult::Ok}}) {
        SCOPED_TRACE(keys);
        TMessageBoxWindow box(nullptr, "Внимание!", kQuestion, TMsgButtons::OkCancel, TMsgIcon::Information,
                              details);
        std::string copied;
        // ShowModal keeps this thread until the box is answered, so the keys have to come from
        // another one, started before it.
        std::thread person([&] {
            const HWND shown = WaitForWindowOfClass("RaruduzMessageBoxClass");
            if (!shown) return;
            WaitFor([&] { return ShowsInk(CaptureScreen(), Bounds(shown)); }, 10000);
            if (keys.starts_with("ctrl+c")) {
                Xdotool("key ctrl+c");
                // The box handles Ctrl+C on the other thread, some time after the key is sent, so
                // the clipboard is polled until it holds text.
                WaitFor([&] { return !ClipboardText().empty(); }, 5000);
                copied = ClipboardText();
            }
            // Sends the last key alone: "ctrl+c Escape" gives "Escape". In "Return" there is no
            // space, and npos + 1 wraps to 0, which gives the whole string.
            Xdotool("key " + keys.substr(keys.find_last_of(' ') + 1));
        });
        // Text left from before would end the wait for the copy at once. Clearing it here is early
        // enough, as the other thread first waits for the box that ShowModal brings up.
        if (keys.starts_with("ctrl+c") && OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        const TModalResult result = box.ShowModal();
        // The thread writes `copied` and uses this pass's variables, so it must end before they
        // are read or go out of scope.
        person.join();
        EXPECT_EQ(result, answer);
        if (keys.starts_with("ctrl+c")) {
            EXPECT_EQ(copied, box.CopiedText());
        }
    }
}
