#include "app/install/LogLocation.h"

#include "app/install/PrivateFolders.h"
#include "platform/files/FileSystem.h"

namespace {

std::string BesideTheProgram(const TInstallEnvironment& environment) {
    return environment.ProgramFolder + kLogFileName;
}

// "raruduz/" in the user's state folder; empty when neither XDG_STATE_HOME nor the home folder
// gives one.
std::string StateFolder(const TInstallEnvironment& environment) {
    const std::string base = XdgBaseFolder(environment.StateHome, environment.Home, ".local/state");
    return base.empty() ? base : base + "raruduz/";
}

bool LogsBesideTheProgram(const TInstallEnvironment& environment) {
    return environment.ProgramFolderWritable && !IsUnderUsr(environment.ProgramFolder);
}

}  // namespace

std::string LogFilePath(const TInstallEnvironment& environment) {
    if (LogsBesideTheProgram(environment)) return BesideTheProgram(environment);
    const std::string folder = StateFolder(environment);
    return folder.empty() ? BesideTheProgram(environment) : folder + kLogFileName;
}

std::string PrepareLogFile(const TInstallEnvironment& environment) {
    const std::string path = LogFilePath(environment);
    if (path != BesideTheProgram(environment)) CreatePrivateFolders(ExtractFilePath(path));
    return path;
}
