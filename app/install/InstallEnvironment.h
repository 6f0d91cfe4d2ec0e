#pragma once

#include <string>

// The folder of the system-wide settings file.
inline constexpr const char* kSystemSettingsFolder = "/etc/raruduz/";

// What decides where the program keeps its log and looks for its settings: where the program lies
// and the user's folders. Filled from the running process, or by hand in tests.
struct TInstallEnvironment {
    // The executable's folder, ending in "/".
    std::string ProgramFolder;
    // Whether this process may create files in ProgramFolder.
    bool ProgramFolderWritable = false;
    // The user's home folder; empty when unknown.
    std::string Home;
    // $XDG_STATE_HOME and $XDG_CONFIG_HOME as set; empty when unset.
    std::string StateHome;
    std::string ConfigHome;
    // The folder of the system-wide settings file, ending in "/".
    std::string SystemSettingsFolder = kSystemSettingsFolder;
};

// The environment of the running process: the executable's folder and whether it may write
// there, HOME (or the user's account entry when HOME is unset) and the two XDG variables.
TInstallEnvironment CurrentInstallEnvironment();

// True when the folder is /usr or lies under it: the package manager's tree, which the program
// never writes to nor takes settings from.
bool IsUnderUsr(const std::string& folder);

// An XDG base folder ending in "/": `value` when it is an absolute path (the XDG rules ignore
// relative ones), otherwise `home` + `fallback`; empty when neither is usable.
std::string XdgBaseFolder(const std::string& value, const std::string& home, const std::string& fallback);
