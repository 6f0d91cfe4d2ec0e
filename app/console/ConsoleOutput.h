#pragma once

#include <string_view>

// The console program's standard output and error, for UTF-8 texts. Each call writes its text
// whole, flushed, and the calls of several threads do not mix. On Linux the bytes go as they are. On
// Windows a console shows the text in UTF-16 (WriteConsoleW), whatever its code page, and the one
// control sequence the program writes, "\x1b[K" (erase to the end of the line), is carried out there;
// redirected, the text goes as UTF-8 bytes. A write that fails (a closed pipe) is lost. One file per
// system (posix/, win/).
void WriteStandardOutput(std::string_view text);
void WriteStandardError(std::string_view text);

// True when standard input, or standard error, is a terminal (a console on Windows).
bool StandardInputIsTerminal();
bool StandardErrorIsTerminal();
