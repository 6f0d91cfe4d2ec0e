#include "app/console/TerminalInput.h"

#include <mutex>

#include "app/console/ConsoleOutput.h"
#include "app/console/InterruptFlag.h"
#include "app/console/win/PromptWake.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

// Whether a prompt reads from the console now; the lock keeps a wake-up from landing after the
// prompt has ended, where it would be left for the next program to read.
std::mutex gPromptLock;
bool gPrompting = false;

HANDLE StandardInput() {
    return GetStdHandle(STD_INPUT_HANDLE);
}

bool IsConsole(HANDLE handle, DWORD& mode) {
    return GetConsoleMode(handle, &mode) != 0;
}

void SetPrompting(bool prompting) {
    const std::lock_guard lock(gPromptLock);
    gPrompting = prompting;
}

// One line from the console, in its line mode (the console edits and, unless told not to, echoes
// it). Ctrl+C ends the read with ERROR_OPERATION_ABORTED before its handler has run: the read
// goes on until the handler's wake-up arrives. Ctrl+Z at the start of a line is the end of input.
bool ReadConsoleLine(HANDLE console, std::string& line) {
    SetPrompting(true);
    std::wstring typed;
    bool whole = false;
    while (!TInterruptFlag::Raised()) {
        wchar_t block[256];
        DWORD got = 0;
        winapi::SetLastError(0);
        const BOOL read = ReadConsoleW(console, block, 256, &got, nullptr);
        if (winapi::GetLastError() == ERROR_OPERATION_ABORTED) continue;
        if (!read || got == 0) break;
        typed.append(block, got);
        if (typed.find(L'\n') != std::wstring::npos) {
            whole = true;
            break;
        }
    }
    SetPrompting(false);
    // The wake-up's Enter and whatever was typed after the interruption are no one's input.
    if (TInterruptFlag::Raised()) FlushConsoleInputBuffer(console);
    const std::wstring::size_type end = typed.find_first_of(L"\r\n");
    const bool endOfInput = !typed.empty() && typed.front() == L'\x1a';
    line += WideToUtf8(typed.substr(0, endOfInput ? 0 : end));
    return whole && !endOfInput && !TInterruptFlag::Raised();
}

// One line of bytes from a pipe or a file.
bool ReadFileLine(HANDLE file, std::string& line) {
    char c = 0;
    DWORD got = 0;
    while (!TInterruptFlag::Raised() && ReadFile(file, &c, 1, &got, nullptr) && got == 1) {
        if (c == '\n') return true;
        if (c != '\r') line += c;
    }
    return false;
}

// Echo off while it lives; the console's mode as it was when it goes.
class TEchoOff {
public:
    explicit TEchoOff(HANDLE console) : FConsole(console), FOk(IsConsole(console, FTyped)) {
        if (FOk) SetConsoleMode(FConsole, FTyped & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    }
    ~TEchoOff() {
        if (FOk) SetConsoleMode(FConsole, FTyped);
    }
    TEchoOff(const TEchoOff&) = delete;
    TEchoOff& operator=(const TEchoOff&) = delete;

private:
    HANDLE FConsole;
    DWORD FTyped = 0;
    bool FOk;
};

}  // namespace

// The system's code of the Enter key (VK_RETURN, which WinApi.h leaves to the windowing layer's header).
constexpr WORD kReturnKey = 0x0D;

void WakePrompt() {
    const std::lock_guard lock(gPromptLock);
    if (!gPrompting) return;
    INPUT_RECORD enter[2] = {};
    for (int i = 0; i < 2; ++i) {
        enter[i].EventType = KEY_EVENT;
        enter[i].Event.KeyEvent.bKeyDown = i == 0;
        enter[i].Event.KeyEvent.wRepeatCount = 1;
        enter[i].Event.KeyEvent.wVirtualKeyCode = kReturnKey;
        enter[i].Event.KeyEvent.wVirtualScanCode = 0x1C;
        enter[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
    }
    DWORD written = 0;
    WriteConsoleInputW(StandardInput(), enter, 2, &written);
}

bool ReadInputLine(std::string& line) {
    if (TInterruptFlag::Raised()) return false;
    const HANDLE input = StandardInput();
    DWORD mode = 0;
    return IsConsole(input, mode) ? ReadConsoleLine(input, line) : ReadFileLine(input, line);
}

std::string ReadHiddenLine(const std::string& prompt) {
    const TEchoOff echoOff(StandardInput());
    WriteStandardError(prompt);
    std::string line;
    ReadInputLine(line);
    return line;
}
