// Where the main window appears: centred on the screen, on a display of the test's own with no
// window manager (so no frame) and a panel that makes the work area smaller than the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "app/form/Unit_20110725.h"
#include "app/framework/MessageBoxes.h"
#include "logger/QLXLogger.h"
#include "platform/sysutils/System.h"
#include "tests/app/form/PrivateDisplay.h"

namespace {

class TNoBoxes : public TMessageBoxes {
public:
    TModalResult MessageBox(const std::string&, const std::string&, TMsgButtons, TMsgIcon) override {
        return TModalResult::Cancel;
    }

protected:
    std::string ApplicationTitle() const override { return "Raruduzuz"; }
};

// How far the centre of `inner` lies from the centre of `outer`, doubled so that it stays whole.
QPoint DoubledOffCentre(const QRect& inner, const QRect& outer) {
    return {2 * (inner.x() - outer.x()) + inner.width() - outer.width(),
            2 * (inner.y() - outer.y()) + inner.height() - outer.height()};
}

}  // namespace

TEST(WindowPlacementTest, TheWindowIsCentredOnTheScreenAndNotOnTheWorkArea) {
    TPrivateDisplay display(1280, 1024);
    display.SetWorkArea(0, 40, 1280, 984);  // a panel along the top
    setenv("DISPLAY", display.Name().c_str(), 1);
    int argc = 3;
    char name[] = "app_form_window_tests", platform[] = "-platform", xcb[] = "xcb";
    char* argv[] = {name, platform, xcb, nullptr};
    QApplication application(argc, argv);
    TQLXLoggerUnit loggerUnit;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_NE(QGuiApplication::primaryScreen()->availableGeometry(), screen) << "the panel is not seen";

    TNoBoxes boxes;
    {
        TForm1 form(boxes, "", "RaruduzUZ.log");
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Without a window manager there is no frame, and the window itself is centred.
        EXPECT_EQ(form.frameGeometry(), form.geometry());
        const QPoint off = DoubledOffCentre(form.geometry(), screen);
        EXPECT_LE(std::abs(off.x()), 1) << off.x();
        EXPECT_LE(std::abs(off.y()), 1) << off.y();
    }
    std::filesystem::remove(ProgramFolder() + "RaruduzUZ.log");
}
