/*
 * Builds the text a message box gives for copying, and hands text to the Windows clipboard.
 * CopiedBoxText sets the parts between rules, with WithCrLf evening out the line ends of text and
 * details. PutTextOnClipboard converts its text to UTF-16 in movable global memory, the form the
 * clipboard takes.
 */
#include "app/form/win/BoxClipboard.h"

#include <cstring>

#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

// Lines ended by LF alone or by CR LF, all ended by CR LF.
std::string WithCrLf(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a bare LF gets a CR: "a\nb\r\nc" becomes "a\r\nb\r\nc", the existing pair not
        // doubled.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) result += '\r';
        result += text[i];
    }
    return result;
}

}  // namespace

std::string CopiedBoxText(const std::string& caption, const std::string& text, const std::string& details) {
    const std::string rule = "---------------------------\r\n";
    std::string copied = rule + caption + "\r\n" + rule + WithCrLf(text) + "\r\n" + rule;
    if (!details.empty()) {
        const std::string lines = WithCrLf(details);
        copied += lines + (lines.ends_with("\r\n") ? "" : "\r\n") + rule;
    }
    return copied;
}

bool PutTextOnClipboard(HWND owner, const std::string& text) {
    const std::wstring wide = Utf8ToWide(text);
    // One unit more than the text has, for the closing null that CF_UNICODETEXT needs: "abc" takes
    // 8 bytes.
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    if (void* target = GlobalLock(memory)) {
        std::memcpy(target, wide.c_str(), bytes);
        GlobalUnlock(memory);
    }
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // The clipboard owns the memory once it took it.
    const bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!taken) GlobalFree(memory);
    return taken;
}
