#pragma once

#include <string>

#include "platform/windows/WinTypes.h"

// A box's text as the system's boxes copy it with Ctrl+C: a rule of 27 hyphens, the caption, a rule,
// the text, a rule, and the details with a rule after them when there are any; lines end in CR LF.
std::string CopiedBoxText(const std::string& caption, const std::string& text, const std::string& details);

// Puts UTF-8 `text` on the clipboard as Unicode text, in `owner`'s name; false when the clipboard
// was not to be had.
bool PutTextOnClipboard(HWND owner, const std::string& text);
