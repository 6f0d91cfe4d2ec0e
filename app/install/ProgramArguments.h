#pragma once

#include <string>
#include <vector>

// The program's command line as UTF-8 words, its name first: on Linux the words main receives; on
// Windows the command line read from the system as UTF-16 (main's words are in the ANSI code page,
// where Cyrillic names of files and stations may not even exist). One file per system (posix/, win/).
std::vector<std::string> ProgramArguments(int argc, char** argv);
