#pragma once

#include <string>

#include "app/install/InstallEnvironment.h"

// The program's log file name, as the confirmation text and the man page name it.
inline constexpr const char* kLogFileName = "RaruduzUZ.log";

// Where the log goes: beside the program when the program lies in a folder it may write to, outside
// where the system installs programs (IsInstalledProgramsFolder: /usr on Linux, the Program Files
// folders on Windows, even for an elevated program, which may write there); otherwise in the
// user's log folder (UserLogFolder: "raruduz/" in $XDG_STATE_HOME, by default ~/.local/state, on
// Linux; "Raruduz\" in %LOCALAPPDATA% on Windows). Without a usable user folder it stays beside the
// program, where the logger reports its failed writes. Decides only; creates nothing.
std::string LogFilePath(const TInstallEnvironment& environment);

// LogFilePath, with its folder created private to the user (CreatePrivateFolders, missing parents
// too) when it lies in the user's log folder. A folder that cannot be created is left to the logger, which
// reports the writes that then fail.
std::string PrepareLogFile(const TInstallEnvironment& environment);
