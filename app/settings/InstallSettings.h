#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/install/InstallEnvironment.h"

// The installation's settings file: the first found beside the program, in the user's settings
// folder or in the system's (see SettingsFolders). One "Key=Value" a line; lines starting
// with "#" or ";" and "[Section]" lines are ignored. Keep it readable by its user only: it may
// hold the database password.
inline constexpr const char* kInstallSettingsFileName = "RaruduzUZ.ini";

// The key of the default database password in the settings file.
inline constexpr const char* kDefaultPasswordKey = "DefaultDatabasePassword";

// The default database password of an installation whose settings file lies in `folder` (ending
// "/"): the file's value (an empty value stands for no password), or the built-in password (held
// only in BuiltInDatabasePassword.txt) when the file, or the key in it, is missing or the file
// cannot be read. Never logs the value.
std::string DefaultDatabasePassword(const std::string& folder);

// The folders searched for the settings file, in this order: the program's own (unless it lies in
// the package manager's, /usr on Linux), the user's settings folder (UserSettingsFolder: "raruduz/"
// in $XDG_CONFIG_HOME, by default ~/.config, on Linux; "Raruduz\" in %APPDATA% on Windows) and the
// system's folder (/etc/raruduz/ on Linux, "Raruduz\" in %PROGRAMDATA% on Windows). Each ends in its
// delimiter.
std::vector<std::string> SettingsFolders(const TInstallEnvironment& environment);

// The first of SettingsFolders that holds a settings file; nothing when none does.
std::optional<std::string> FindSettingsFolder(const TInstallEnvironment& environment);

// The default database password of the settings file found, or the built-in one when there is none.
std::string InstalledDatabasePassword(const TInstallEnvironment& environment);
