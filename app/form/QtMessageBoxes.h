#pragma once

#include <string>

#include "app/form/MessageBoxWording.h"
#include "app/framework/MessageBoxes.h"

// The application's message boxes on the screen: modal boxes owned by the active window.
class TQtMessageBoxes : public TMessageBoxes {
public:
    // `title` captions the error boxes of the default exception handler. Made after the
    // application object, whose boxes then name their details button in Russian.
    explicit TQtMessageBoxes(std::string title);
    TQtMessageBoxes(const TQtMessageBoxes&) = delete;
    TQtMessageBoxes& operator=(const TQtMessageBoxes&) = delete;

    TModalResult MessageBox(const std::string& text, const std::string& caption, TMsgButtons buttons,
                            TMsgIcon icon) override;
    // The details go into Qt's detailed text, in a fixed-pitch font so that their columns line up.
    TModalResult MessageBoxWithDetails(const std::string& text, const std::string& caption,
                                       TMsgButtons buttons, TMsgIcon icon,
                                       const std::string& details) override;

protected:
    std::string ApplicationTitle() const override { return FTitle; }

private:
    std::string FTitle;
    TMessageBoxWording FWording;
};
