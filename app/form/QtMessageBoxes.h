#pragma once

#include <string>

#include "app/framework/MessageBoxes.h"

// The application's message boxes on the screen (see MessageBoxDialog.h): modal boxes owned by
// the active window.
class TQtMessageBoxes : public TMessageBoxes {
public:
    // `title` captions the error boxes of the default exception handler.
    explicit TQtMessageBoxes(std::string title);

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
