/*
 * Writes UTF-8 text to the Windows standard streams. A console gets it as UTF-16 through
 * WriteConsoleW, with the erase sequence carried out by console calls instead of being printed; a
 * file or pipe gets the bytes unchanged. Write chooses between the two on each call and holds the
 * shared lock for the whole text, so texts from several threads do not mix.
 */
#include "app/console/ConsoleOutput.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

constexpr std::string_view kEraseToEndOfLine = "\x1b[K";
// WriteConsoleW of Windows 7 refuses very long texts: they go in parts of this many characters.
constexpr std::size_t kConsolePart = 8192;

// Standard output and error usually share one console: one lock for both.
std::mutex& WriteLock() {
    static std::mutex lock;
    return lock;
}

// GetConsoleMode succeeds only on console handles, so files, pipes and missing handles give false.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

void WriteBytes(HANDLE file, std::string_view text) {
    // WriteFile may take less than it was given, so the rest is offered again. An error or a write
    // of nothing ends the loop, which would otherwise never finish.
    while (!text.empty()) {
        DWORD written = 0;
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 20));
        if (!WriteFile(file, text.data(), part, &written, nullptr) || written == 0) return;
        text.remove_prefix(written);
    }
}

void WriteCharacters(HANDLE console, const std::wstring& text) {
    for (std::size_t start = 0; start < text.size();) {
        // If the 8192nd character of a part is the first half of a pair, the part ends after 8191
        // and the next one begins with the whole pair.
        std::size_t count = std::min(kConsolePart, text.size() - start);
        // A surrogate pair stays in one part.
        if (start + count < text.size() && text[start + count - 1] >= 0xD800 &&
            text[start + count - 1] <= 0xDBFF)
            --count;
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data() + start, static_cast<DWORD>(count), &written, nullptr) ||
            written == 0)
            return;
        start += written;
    }
}

// Blanks the console's line from the cursor to its end; the cursor stays.
void EraseToEndOfLine(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (!GetConsoleScreenBufferInfo(console, &screen)) return;
    // In a buffer 80 wide with the cursor in column 12, 68 cells are blanked.
    const DWORD length = static_cast<DWORD>(std::max(0, screen.dwSize.X - screen.dwCursorPosition.X));
    DWORD done = 0;
    FillConsoleOutputCharacterW(console, L' ', length, screen.dwCursorPosition, &done);
    // The attributes are filled as well, or old colours would stay behind on the blanked cells.
    FillConsoleOutputAttribute(console, screen.wAttributes, length, screen.dwCursorPosition, &done);
}

void WriteToConsole(HANDLE console, std::string_view text) {
    for (;;) {
        // "50%\x1b[K\r" is written as "50%", then the rest of the line is blanked, then "\r" is
        // written. The sequence is plain ASCII, so cutting at it never splits a UTF-8 character.
        const auto erase = text.find(kEraseToEndOfLine);
        WriteCharacters(console, Utf8ToWide(text.substr(0, erase)));
        if (erase == std::string_view::npos) return;
        EraseToEndOfLine(console);
        text.remove_prefix(erase + kEraseToEndOfLine.size());
    }
}

void Write(DWORD stream, std::string_view text) {
    const HANDLE handle = GetStdHandle(stream);
    // A program without a console may have no standard handles; its text is then dropped.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    const std::lock_guard lock(WriteLock());
    if (IsConsole(handle))
        WriteToConsole(handle, text);
    else
        WriteBytes(handle, text);
}

}  // namespace

void WriteStandardOutput(std::string_view text) {
    Write(STD_OUTPUT_HANDLE, text);
}

void WriteStandardError(std::string_view text) {
    Write(STD_ERROR_HANDLE, text);
}

bool StandardInputIsTerminal() {
    return IsConsole(GetStdHandle(STD_INPUT_HANDLE));
}

bool StandardErrorIsTerminal() {
    return IsConsole(GetStdHandle(STD_ERROR_HANDLE));
}
