#pragma once

#include <string>

#include "app/install/InstallEnvironment.h"

// The program's log file name, as the confirmation text and the man page name it.
inline constexpr const char* kLogFileName = "RaruduzUZ.log";

// Where the log goes: beside the program when the program lies outside /usr in a folder it may
// write to; otherwise in "raruduz/" of the user's state folder ($XDG_STATE_HOME, by default
// ~/.local/state). Without a usable state folder it stays beside the program, where the logger
// reports its failed writes. Decides only; creates nothing.
std::string LogFilePath(const TInstallEnvironment& environment);

// LogFilePath, with its folder created private to the user (mode 0700, missing parents too) when it
// lies in the state folder. A folder that cannot be created is left to the logger, which reports
// the writes that then fail.
std::string PrepareLogFile(const TInstallEnvironment& environment);
