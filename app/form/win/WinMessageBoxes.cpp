#include "app/form/win/WinMessageBoxes.h"

#include "app/form/win/DetailsBox.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

TWinMessageBoxes::TWinMessageBoxes(std::string title) : FTitle(std::move(title)) {}

TModalResult TWinMessageBoxes::MessageBox(const std::string& text, const std::string& caption,
                                          TMsgButtons buttons, TMsgIcon icon) {
    const HWND owner = GetActiveWindow();
    UINT style = (buttons == TMsgButtons::OkCancel ? MB_OKCANCEL : MB_OK) |
                 (icon == TMsgIcon::Error ? MB_ICONERROR : MB_ICONINFORMATION) | MB_SETFOREGROUND;
    // Without an owner the box still keeps every window of the program waiting.
    if (!owner) style |= MB_TASKMODAL;
    const int answer = MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(caption).c_str(), style);
    return answer == IDOK ? TModalResult::Ok : TModalResult::Cancel;
}

TModalResult TWinMessageBoxes::MessageBoxWithDetails(const std::string& text, const std::string& caption,
                                                     TMsgButtons buttons, TMsgIcon icon,
                                                     const std::string& details) {
    if (details.empty()) return MessageBox(text, caption, buttons, icon);
    TDetailsBox box(GetActiveWindow(), caption, text, buttons, icon, details);
    return box.ShowModal();
}

void TWinMessageBoxes::InformationBox(const std::string& text, const std::string& caption) {
    MessageBox(text, caption, TMsgButtons::Ok, TMsgIcon::Information);
}
