#pragma once

#include <string>

#include "app/framework/MessageBoxes.h"

// The application's message boxes on Windows, modal over the thread's active window: the system's
// MessageBoxW for a box without details (its Ctrl+C copies the box's text), and the program's own
// box (DetailsBox.h) for one with a details part, which the system's boxes cannot show as columns.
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
