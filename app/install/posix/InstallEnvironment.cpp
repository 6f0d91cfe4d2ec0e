#include "app/install/InstallEnvironment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/sysutils/System.h"

namespace {

// The folder of the system-wide settings file.
constexpr const char* kSystemSettingsFolder = "/etc/raruduz/";

// The home folder of the account the process runs as, for a session without HOME.
std::string AccountHome() {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return found->pw_dir ? found->pw_dir : "";
}

// An XDG base folder ending in "/": `value` when it is an absolute path (the XDG rules ignore
// relative ones), otherwise `home` + `fallback`; empty when neither is usable.
std::string XdgBaseFolder(const std::string& value, const std::string& home, const std::string& fallback) {
    if (!value.empty() && value.front() == '/') return IncludeTrailingPathDelimiter(value);
    if (home.empty() || home.front() != '/') return {};
    return IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(home) + fallback);
}

std::string Within(const std::string& base, const char* folder) {
    return base.empty() ? base : base + folder;
}

}  // namespace

TInstallEnvironment CurrentInstallEnvironment() {
    TInstallEnvironment environment;
    environment.ProgramFolder = ProgramFolder();
    // The permission of this moment decides, not a write that happens to succeed or fail: a copy
    // in a writable folder keeps its log there even when the disk is full.
    environment.ProgramFolderWritable = access(environment.ProgramFolder.c_str(), W_OK) == 0;
    environment.Home = EnvironmentVariable("HOME").value_or("");
    if (environment.Home.empty()) environment.Home = AccountHome();
    environment.StateHome = EnvironmentVariable("XDG_STATE_HOME").value_or("");
    environment.ConfigHome = EnvironmentVariable("XDG_CONFIG_HOME").value_or("");
    environment.SystemSettingsFolder = kSystemSettingsFolder;
    return environment;
}

bool IsPackageManagersFolder(const std::string& folder) {
    return folder == "/usr" || folder.rfind("/usr/", 0) == 0;
}

bool IsInstalledProgramsFolder(const std::string& folder) {
    return IsPackageManagersFolder(folder);
}

std::string UserLogFolder(const TInstallEnvironment& environment) {
    return Within(XdgBaseFolder(environment.StateHome, environment.Home, ".local/state"), "raruduz/");
}

std::string UserSettingsFolder(const TInstallEnvironment& environment) {
    return Within(XdgBaseFolder(environment.ConfigHome, environment.Home, ".config"), "raruduz/");
}

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}
