#pragma once

#include <optional>
#include <string>

// What decides where the program keeps its log and looks for its settings: where the program lies
// and the user's folders, as each system names them. Filled from the running process, or by hand
// in tests.
struct TInstallEnvironment {
    // The executable's folder, ending in its delimiter.
    std::string ProgramFolder;
    // Whether this process may create files in ProgramFolder.
    bool ProgramFolderWritable = false;
    // Linux: the user's home folder, and $XDG_STATE_HOME and $XDG_CONFIG_HOME as set; empty when
    // unknown or unset.
    std::string Home;
    std::string StateHome;
    std::string ConfigHome;
    // Windows: %LOCALAPPDATA% and %APPDATA%; empty when unset.
    std::string LocalAppData;
    std::string AppData;
    // The folder of the system-wide settings file, ending in its delimiter: /etc/raruduz/ on Linux,
    // %PROGRAMDATA%\Raruduz\ on Windows; empty when unknown.
    std::string SystemSettingsFolder;
};

// The system's own answers, one file per system (posix/, win/):

// The environment of the running process: the executable's folder and whether it may write
// there now, and the user's and the system's folders (Linux: HOME, or the account's entry when
// it is unset, and the two XDG variables; Windows: %LOCALAPPDATA%, %APPDATA%, %PROGRAMDATA%).
TInstallEnvironment CurrentInstallEnvironment();

// True when the folder belongs to the system's package manager, which the program never writes to
// nor takes settings from: /usr and what lies under it on Linux; none on Windows.
bool IsPackageManagersFolder(const std::string& folder);

// True when the folder lies where the system installs programs, where an installed copy never
// writes, even when it may (run as root, or elevated): the package manager's folder on Linux
// (IsPackageManagersFolder); the Program Files folders on Windows, compared as the file system
// compares names.
bool IsInstalledProgramsFolder(const std::string& folder);

// The user's folder of the log when it cannot lie beside the program, ending in its delimiter:
// "raruduz/" in the state folder ($XDG_STATE_HOME when absolute, by default ~/.local/state) on
// Linux, "Raruduz\" in %LOCALAPPDATA% on Windows; empty when the environment gives none.
std::string UserLogFolder(const TInstallEnvironment& environment);

// The user's settings folder, ending in its delimiter: "raruduz/" in $XDG_CONFIG_HOME (when
// absolute, by default ~/.config) on Linux, "Raruduz\" in %APPDATA% on Windows; empty when none.
std::string UserSettingsFolder(const TInstallEnvironment& environment);

// A variable of the process's environment as UTF-8 (on Windows read as UTF-16); nothing when unset.
std::optional<std::string> EnvironmentVariable(const std::string& name);
