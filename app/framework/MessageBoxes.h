#pragma once

#include <exception>
#include <string>

// Buttons of an application message box.
enum class TMsgButtons { Ok, OkCancel };

// Icon of an application message box.
enum class TMsgIcon { Information, Error };

// The answer to a message box; Esc and the close button answer Cancel.
enum class TModalResult { Ok, Cancel };

// The application's modal message boxes, behind an interface so that the run can be
// driven without a screen: the program shows real boxes, tests answer them.
class TMessageBoxes {
public:
    virtual ~TMessageBoxes() = default;

    // Shows a modal box owned by the active window (OK is the default button) and waits for the answer.
    virtual TModalResult MessageBox(const std::string& text, const std::string& caption, TMsgButtons buttons,
                                    TMsgIcon icon) = 0;

    // The same box with a details part of plain text that the user may unfold; boxes that have
    // no place for details show the box alone.
    virtual TModalResult MessageBoxWithDetails(const std::string& text, const std::string& caption,
                                               TMsgButtons buttons, TMsgIcon icon,
                                               const std::string& details) {
        return MessageBox(text, caption, buttons, icon);
    }

    // A box that tells what has been done (information icon, OK) and asks nothing. Shown by the
    // boxes on the screen; a caller that reports outcomes in its own way (the console, by its
    // lines and exit status) shows nothing, which is the default.
    virtual void InformationBox(const std::string& /*text*/, const std::string& /*caption*/) {}

    // The default exception handler: the failure's message under the application title, error icon, OK;
    // a database failure's message has the sentence that explains it above the client's text.
    void ShowException(const std::exception& failure);

protected:
    // The caption of the error box: the application title.
    virtual std::string ApplicationTitle() const = 0;
};
