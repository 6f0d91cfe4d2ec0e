#include "app/install/InstallEnvironment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/sysutils/System.h"

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The home folder of the account the process runs as, for a session without HOME.
std::string AccountHome() {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return found->pw_dir ? found->pw_dir : "";
}

}  // namespace

TInstallEnvironment CurrentInstallEnvironment() {
    TInstallEnvironment environment;
    environment.ProgramFolder = ProgramFolder();
    // The permission of this moment decides, not a write that happens to succeed or fail: a copy
    // in a writable folder keeps its log there even when the disk is full.
    environment.ProgramFolderWritable = access(environment.ProgramFolder.c_str(), W_OK) == 0;
    environment.Home = Variable("HOME");
    if (environment.Home.empty()) environment.Home = AccountHome();
    environment.StateHome = Variable("XDG_STATE_HOME");
    environment.ConfigHome = Variable("XDG_CONFIG_HOME");
    return environment;
}

bool IsUnderUsr(const std::string& folder) {
    return folder == "/usr" || folder.rfind("/usr/", 0) == 0;
}

std::string XdgBaseFolder(const std::string& value, const std::string& home, const std::string& fallback) {
    if (!value.empty() && value.front() == '/') return IncludeTrailingPathDelimiter(value);
    if (home.empty() || home.front() != '/') return {};
    return IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(home) + fallback);
}
