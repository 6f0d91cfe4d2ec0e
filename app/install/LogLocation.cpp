/*
 * Picks the log's path from the environment and, on request, makes its folder. Both functions
 * share one decision, so a path merely shown and a path prepared agree.
 */
#include "app/install/LogLocation.h"

#include "app/install/PrivateFolders.h"
#include "platform/files/FileSystem.h"

namespace {

std::string BesideTheProgram(const TInstallEnvironment& environment) {
    return environment.ProgramFolder + kLogFileName;
}

bool LogsBesideTheProgram(const TInstallEnvironment& environment) {
    return environment.ProgramFolderWritable && !IsInstalledProgramsFolder(environment.ProgramFolder);
}

}  // namespace

std::string LogFilePath(const TInstallEnvironment& environment) {
    if (LogsBesideTheProgram(environment)) return BesideTheProgram(environment);
    const std::string folder = UserLogFolder(environment);
    return folder.empty() ? BesideTheProgram(environment) : folder + kLogFileName;
}

std::string PrepareLogFile(const TInstallEnvironment& environment) {
    const std::string path = LogFilePath(environment);
    // The paths differ only when the user's folder was chosen; the program's own folder is left as
    // it is.
    if (path != BesideTheProgram(environment)) CreatePrivateFolders(ExtractFilePath(path));
    return path;
}
