#pragma once

#include <string>

// The installation's settings file, beside the program. One "Key=Value" a line; lines starting
// with "#" or ";" and "[Section]" lines are ignored. Keep it readable by its user only: it may
// hold the database password.
inline constexpr const char* kInstallSettingsFileName = "RaruduzUZ.ini";

// The key of the default database password in the settings file.
inline constexpr const char* kDefaultPasswordKey = "DefaultDatabasePassword";

// The default database password when the installation sets none.
inline constexpr const char* kBuiltInDatabasePassword = "plumbfrog";

// The default database password of an installation whose settings file lies in `folder` (ending
// "/"): the file's value (an empty value stands for no password), or "plumbfrog" when the file, or
// the key in it, is missing or the file cannot be read. Never logs the value.
std::string DefaultDatabasePassword(const std::string& folder);
