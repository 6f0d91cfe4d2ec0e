/*
 * Finds the default database password by trying the settings folders in order: the program's,
 * unless IsPackageManagersFolder accepts it, then the user's, then the system's. The first folder
 * holding the settings file decides alone: if that file lacks the key, the built-in password is
 * returned and later folders are not searched.
 */
#include "app/settings/InstallSettings.h"

#include <fstream>
#include <optional>
#include <string_view>

#include "platform/files/FileSystem.h"
#include "platform/files/Utf8Path.h"

namespace {

// The default database password when the installation sets none; the build reads it from
// BuiltInDatabasePassword.txt, as the Firebird server scripts do.
constexpr const char* kBuiltInDatabasePassword = RARUDUZ_BUILT_IN_DATABASE_PASSWORD;

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Blank text must leave here, as substr with npos as its start would throw.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The value of `key` in the settings text, or nothing when no line sets it. A later line wins.
std::optional<std::string> FindSetting(std::istream& in, std::string_view key) {
    std::optional<std::string> value;
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = TrimBlanks(line);
        // Section headers are skipped like comments, so a key counts under whichever section it
        // stands.
        if (text.empty() || text.front() == '#' || text.front() == ';' || text.front() == '[') continue;
        // The first "=" splits the line, so a value may itself contain "=": "key = a=b" gives
        // "a=b".
        const auto equals = text.find('=');
        if (equals == std::string_view::npos || TrimBlanks(text.substr(0, equals)) != key) continue;
        // Nothing after "=" still sets an empty value, which keeps the built-in password from
        // being used.
        value = std::string(TrimBlanks(text.substr(equals + 1)));
    }
    return value;
}

}  // namespace

std::string DefaultDatabasePassword(const std::string& folder) {
    // Binary mode can leave a "\r" at the end of each line, which TrimBlanks removes.
    std::ifstream in(Utf8Path(folder + kInstallSettingsFileName), std::ios::binary);
    if (!in) return kBuiltInDatabasePassword;
    return FindSetting(in, kDefaultPasswordKey).value_or(kBuiltInDatabasePassword);
}

std::vector<std::string> SettingsFolders(const TInstallEnvironment& environment) {
    std::vector<std::string> folders;
    if (!IsPackageManagersFolder(environment.ProgramFolder)) folders.push_back(environment.ProgramFolder);
    if (const std::string user = UserSettingsFolder(environment); !user.empty()) folders.push_back(user);
    if (!environment.SystemSettingsFolder.empty()) folders.push_back(environment.SystemSettingsFolder);
    return folders;
}

std::optional<std::string> FindSettingsFolder(const TInstallEnvironment& environment) {
    for (const std::string& folder : SettingsFolders(environment)) {
        if (FileExists(folder + kInstallSettingsFileName)) return folder;
    }
    return std::nullopt;
}

std::string InstalledDatabasePassword(const TInstallEnvironment& environment) {
    const auto folder = FindSettingsFolder(environment);
    return folder ? DefaultDatabasePassword(*folder) : kBuiltInDatabasePassword;
}
