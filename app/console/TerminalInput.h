#pragma once

#include <string>

// Reads one line from standard input into `line`, without its line break; false at the end of
// input, or when Ctrl+C or a request to end (TInterruptFlag) came, also just before the call; `line`
// then holds what was typed so far. On a Windows console the line is read in UTF-16 and given in
// UTF-8. One file per system (posix/, win/).
bool ReadInputLine(std::string& line);

// Shows `prompt` on standard error and reads one line typed on the terminal of standard input,
// not shown while it is typed, without its line break. Echo goes off before the prompt shows
// (nothing typed after it is echoed) and is off until the return. The terminal is restored on every
// way out: the line's end, the end of input, Ctrl+C or a request to end (TInterruptFlag, which the
// call returns at with what was typed so far). On Linux echo stays off after Ctrl+Z and `fg` (the
// terminal is given back as it was while the program is stopped, and echo goes off again when it
// continues), and Ctrl+\ ends the program as it would have, the terminal restored first.
std::string ReadHiddenLine(const std::string& prompt);
