/*
 * Checks the texts of message boxes: the title taken from an executable path and the full stop
 * that closes an error message. The last test runs both through ShowException, using a subclass
 * that records the arguments of MessageBox instead of opening a window.
 */
#include <gtest/gtest.h>

#include "app/framework/ApplicationText.h"
#include "app/framework/MessageBoxes.h"
#include "platform/sysutils/Exception.h"

TEST(ApplicationTitle, ComesFromTheExecutableName) {
    EXPECT_EQ(ApplicationTitle("/opt/raruduz/RaruduzUZ"), "Raruduzuz");
    EXPECT_EQ(ApplicationTitle("RaruduzUZ.exe"), "Raruduzuz");
    // The folder is dropped first, then the name is cut at its first dot, not its last.
    EXPECT_EQ(ApplicationTitle("/a.b/Tool.Name.bin"), "Tool");
    EXPECT_EQ(ApplicationTitle("/x/"), "");
}

TEST(ErrorBoxText, AddsAFullStopOnlyAfterCharactersAboveTheFullStop) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Прервано пользователем!", "Прервано пользователем!"},
        {"connection refused", "connection refused."},
        {"Ошибка", "Ошибка."},
        {"already ends.", "already ends."},
        {"code 42", "code 42."},
        {"dash-", "dash-"},
        {"", ""},
    };
    // '!' (0x21) and '-' (0x2D) sort below '.' (0x2E), while '2' (0x32) sorts above. The UTF-8
    // bytes of a Cyrillic letter are 0x80 or more, so comparing them as signed char would lose the
    // stop after "Ошибка".
    for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}

namespace {

class TRecordingBoxes : public TMessageBoxes {
public:
    TModalResult MessageBox(const std::string& text, const std::string& caption, TMsgButtons buttons,
                            TMsgIcon icon) override {
        Text = text;
        Caption = caption;
        Buttons = buttons;
        Icon = icon;
        return TModalResult::Ok;
    }
    std::string Text, Caption;
    // Both defaults differ from what the test expects, so a ShowException that never reached
    // MessageBox would fail.
    TMsgButtons Buttons = TMsgButtons::OkCancel;
    TMsgIcon Icon = TMsgIcon::Information;

protected:
    std::string ApplicationTitle() const override { return "Raruduzuz"; }
};

}  // namespace

TEST(ShowException, ShowsTheMessageAsAnErrorUnderTheApplicationTitle) {
    TRecordingBoxes boxes;
    boxes.ShowException(Exception("unavailable database"));
    EXPECT_EQ(boxes.Text, "unavailable database.");
    EXPECT_EQ(boxes.Caption, "Raruduzuz");
    EXPECT_EQ(boxes.Buttons, TMsgButtons::Ok);
    EXPECT_EQ(boxes.Icon, TMsgIcon::Error);
}
