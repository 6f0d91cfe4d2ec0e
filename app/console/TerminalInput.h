#pragma once

#include <string>

// True when standard input is a terminal, on which the user can be asked.
bool StandardInputIsTerminal();

// Reads one line from standard input into `line`, without its line break; false at the end of
// input, or when Ctrl+C, SIGTERM or SIGHUP (TInterruptFlag) came, also just before the call; `line`
// then holds what was typed so far.
bool ReadInputLine(std::string& line);

// Shows `prompt` on standard error and reads one line typed on the terminal of standard input,
// not shown while it is typed, without its line break. The terminal's echo goes off before the
// prompt shows (nothing typed after it is echoed) and is off until the return; it stays off after Ctrl+Z
// and `fg`: the terminal is given back as it was while the program is stopped, and echo goes off
// again when it continues. The terminal is restored on every way out: the line's end, the end of
// input, Ctrl+C, SIGTERM or SIGHUP (TInterruptFlag, which the call returns at with what was
// typed so far), and Ctrl+\ (which then ends the program as it would have).
std::string ReadHiddenLine(const std::string& prompt);
