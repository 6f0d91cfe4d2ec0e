/*
 * Turns each request for a message box into a modal dialog that lives on the stack for one call.
 * The simpler calls pass through MessageBoxWithDetails, so the dialog is built in one place.
 */
#include "app/form/QtMessageBoxes.h"

#include <QApplication>

#include "app/form/MessageBoxDialog.h"

TQtMessageBoxes::TQtMessageBoxes(std::string title) : FTitle(std::move(title)) {}

TModalResult TQtMessageBoxes::MessageBox(const std::string& text, const std::string& caption,
                                         TMsgButtons buttons, TMsgIcon icon) {
    return MessageBoxWithDetails(text, caption, buttons, icon, {});
}

TModalResult TQtMessageBoxes::MessageBoxWithDetails(const std::string& text, const std::string& caption,
                                                    TMsgButtons buttons, TMsgIcon icon,
                                                    const std::string& details) {
    // Texts break their lines with CR LF; the box wants bare line feeds.
    const QString shown = QString::fromStdString(text).replace("\r\n", "\n");
    TMessageBoxDialog box(QString::fromStdString(caption), shown, buttons, icon,
                          QString::fromStdString(details), QApplication::activeWindow());
    // Runs an event loop until the box closes, so timers and other events are still handled
    // meanwhile; the answer is read only afterwards.
    box.exec();
    return box.Answer();
}

void TQtMessageBoxes::InformationBox(const std::string& text, const std::string& caption) {
    MessageBox(text, caption, TMsgButtons::Ok, TMsgIcon::Information);
}
