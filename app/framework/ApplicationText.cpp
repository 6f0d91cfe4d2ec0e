/*
 * Prepares the title and text of error boxes and shows an exception through the virtual
 * MessageBox, so each platform's boxes share the same wording.
 */
#include "app/framework/ApplicationText.h"

#include "app/framework/MessageBoxes.h"
#include "platform/db/IBErrorCauses.h"
#include "platform/text/AsciiCase.h"

std::string ApplicationTitle(std::string_view executablePath) {
    std::string_view name = executablePath;
    if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    // The folder is cut off first, so its dots don't count: "/opt/v1.2/ABC.x.exe" gives "Abc".
    if (const auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i) title[i] = AsciiLower(title[i]);
    return title;
}

// "Failed" gains a full stop; "Failed)" doesn't, as ")" comes before ".", and an empty message
// stays empty.
std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    // Bytes of a multi-byte UTF-8 character are all above ".", as the character itself is.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

void TMessageBoxes::ShowException(const std::exception& failure) {
    MessageBox(ErrorBoxText(ExplainedMessage(failure)), ApplicationTitle(), TMsgButtons::Ok, TMsgIcon::Error);
}
