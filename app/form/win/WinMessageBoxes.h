#pragma once

#include <string>

#include "app/framework/MessageBoxes.h"

// The application's message boxes on Windows, modal over the thread's active window: every box is
// the program's own (MessageBoxWindow.h), which behaves as the box on Linux. The system's MessageBoxW
// was not kept for the boxes without details: a long text (a server's message that repeats a long
// file name) runs past the screen's edge in it instead of scrolling, and under Wine it never reaches
// the X screen, so that no test could look at it.
class TWinMessageBoxes : public TMessageBoxes {
public:
    // `title` captions the error boxes of the default exception handler.
    explicit TWinMessageBoxes(std::string title);

    TModalResult MessageBox(const std::string& text, const std::string& caption, TMsgButtons buttons,
                            TMsgIcon icon) override;
    TModalResult MessageBoxWithDetails(const std::string& text, const std::string& caption,
                                       TMsgButtons buttons, TMsgIcon icon,
                                       const std::string& details) override;
    void InformationBox(const std::string& text, const std::string& caption) override;

protected:
    std::string ApplicationTitle() const override { return FTitle; }

private:
    std::string FTitle;
};
