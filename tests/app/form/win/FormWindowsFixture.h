#pragma once

// The main window's tests on Windows: the units it needs, a log of the test's own, and boxes that
// only write down what they were asked to show.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/form/win/MainWindow.h"
#include "app/framework/MessageBoxes.h"
#include "logger/QLXLogger.h"
#include "progress/ProgressViewer.h"
#include "tests/support/system/ScratchFolder.h"
#include "tests/support/wine/WineHost.h"

// Boxes that show nothing: each is written down and answered Cancel.
class TRecordingBoxes : public TMessageBoxes {
public:
    struct TShownBox {
        std::string Text;
        std::string Caption;
        TMsgIcon Icon;
    };

    TModalResult MessageBox(const std::string& text, const std::string& caption, TMsgButtons /*buttons*/,
                            TMsgIcon icon) override {
        Shown.push_back({text, caption, icon});
        return TModalResult::Cancel;
    }

    std::vector<TShownBox> Shown;

protected:
    std::string ApplicationTitle() const override { return "Raruduzuz"; }
};

class FormWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ProgressViewerUnitInitialize();
        QLXLoggerUnitInitialize();
    }
    static void TearDownTestSuite() {
        QLXLoggerUnitFinalize();
        ProgressViewerUnitFinalize();
    }

    // A main window on the test's log, with `boxes` behind it.
    std::unique_ptr<TMainWindow> MakeWindow(TMessageBoxes& boxes) {
        return std::make_unique<TMainWindow>(boxes, "пароль", Scratch / "RaruduzUZ.log");
    }

    TScratchFolder Scratch{"form-windows-"};
};

// The screen tests need Wine's X display and the Linux programs that read and drive it.
#define SKIP_UNLESS_UNDER_WINE()                                                                  \
    do {                                                                                          \
        if (!RunsUnderWine()) GTEST_SKIP() << "needs Wine on an X display, with xdotool and xwd"; \
    } while (false)
