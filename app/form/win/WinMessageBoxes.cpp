/*
 * Turns each request for a message box into a TMessageBoxWindow that lives for one call; the
 * simpler forms pass through MessageBoxWithDetails with empty details.
 */
#include "app/form/win/WinMessageBoxes.h"

#include "app/form/win/MessageBoxWindow.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

TWinMessageBoxes::TWinMessageBoxes(std::string title) : FTitle(std::move(title)) {}

TModalResult TWinMessageBoxes::MessageBox(const std::string& text, const std::string& caption,
                                          TMsgButtons buttons, TMsgIcon icon) {
    return MessageBoxWithDetails(text, caption, buttons, icon, {});
}

TModalResult TWinMessageBoxes::MessageBoxWithDetails(const std::string& text, const std::string& caption,
                                                     TMsgButtons buttons, TMsgIcon icon,
                                                     const std::string& details) {
    // With no active window in the thread the owner is null, and the box is centred on the primary
    // monitor's work area.
    TMessageBoxWindow box(GetActiveWindow(), caption, text, buttons, icon, details);
    return box.ShowModal();
}

void TWinMessageBoxes::InformationBox(const std::string& text, const std::string& caption) {
    MessageBox(text, caption, TMsgButtons::Ok, TMsgIcon::Information);
}
