// Where the log goes on Windows: beside the program when its folder is writable and not a Program
// Files folder, otherwise in %LOCALAPPDATA%\Raruduz\, which is made when missing; and the folders
// the running process sees.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "app/install/InstallEnvironment.h"
#include "app/install/LogLocation.h"
#include "app/install/win/ProgramFilesFolders.h"
#include "app/settings/InstallSettings.h"
#include "platform/files/FileSystem.h"
#include "platform/sysutils/System.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"
#include "tests/support/system/ScratchFolder.h"
#include "tests/support/system/SystemHelpers.h"

namespace {

TInstallEnvironment Environment(const char* folder, bool writable, const char* localAppData) {
    TInstallEnvironment environment;
    environment.ProgramFolder = folder;
    environment.ProgramFolderWritable = writable;
    environment.LocalAppData = localAppData;
    return environment;
}

// The system's Program Files folder as its environment names it, ending in "\".
std::string ProgramFiles() {
    const auto folder = EnvironmentValue("ProgramFiles");
    return folder ? IncludeTrailingPathDelimiter(*folder) : std::string();
}

// The 8.3 name of an existing file, or its name when the system gives none.
std::string ShortName(const std::string& name) {
    const std::wstring wide = Utf8ToWide(name);
    std::wstring shortName(MAX_PATH, L'\0');
    const DWORD length = GetShortPathNameW(wide.c_str(), shortName.data(), MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return name;
    shortName.resize(length);
    return WideToUtf8(shortName);
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Slashes(std::string text) {
    for (char& c : text) c = c == '\\' ? '/' : c;
    return text;
}

}  // namespace

TEST(ProgramFilesFolders, HoldTheFoldersTheSystemNames) {
    const std::vector<std::string> folders = detail::ProgramFilesFolders();
    for (const char* variable : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
        const auto named = EnvironmentValue(variable);
        if (!named) continue;
        const bool found = std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
            return detail::ComparableFolder(folder) == detail::ComparableFolder(*named);
        });
        EXPECT_TRUE(found) << variable << "=" << *named;
    }
    ASSERT_FALSE(ProgramFiles().empty());
    EXPECT_FALSE(folders.empty());
}

TEST(ProgramFilesFolders, AFolderWithinThemIsAnInstalledProgramsFolderHoweverSpelt) {
    const std::string programFiles = ProgramFiles();
    ASSERT_FALSE(programFiles.empty());
    const std::string outside = programFiles.substr(0, programFiles.size() - 1) + " Extra\\Raruduz\\";
    const struct {
        std::string folder;
        bool installed;
    } cases[] = {
        {programFiles + "Raruduz\\", true},
        {programFiles, true},
        {Upper(programFiles) + "RARUDUZ\\", true},
        {Slashes(programFiles) + "Raruduz/", true},
        {programFiles + "Raruduz\\..\\Other\\.\\", true},
        {programFiles + "Raruduz", true},
        {ShortName(programFiles), true},
        // A folder whose name merely begins like it, or that leaves it by "..".
        {outside, false},
        {programFiles + "..\\Station\\", false},
        {"D:\\Station\\", false},
        {"\\\\server\\share\\Program Files\\Raruduz\\", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsInstalledProgramsFolder(c.folder), c.installed) << c.folder;
}

TEST(ProgramFilesFolders, The64BitFolderOfA32BitProgramCounts) {
    // A 32-bit program on 64-bit Windows learns the 64-bit Program Files from %ProgramW6432% only.
    const TScratchFolder programs("program-files-64");
    const TScopedEnvironmentValue w6432("ProgramW6432", programs.Path());
    EXPECT_TRUE(IsInstalledProgramsFolder(programs / "Raruduz\\"));
    const std::string parent = ExtractFilePath(programs.Path().substr(0, programs.Path().size() - 1));
    EXPECT_FALSE(IsInstalledProgramsFolder(parent)) << parent;
}

TEST(LogLocation, AnElevatedProgramUnderProgramFilesLogsInLocalAppData) {
    // An elevated program may write under Program Files: its folder is writable, yet it is the
    // installed copy, which never writes beside itself.
    const std::string local = "C:\\Users\\tech\\AppData\\Local";
    for (const std::string& folder : {ProgramFiles() + "Raruduz\\", Upper(ProgramFiles()) + "RARUDUZ\\"}) {
        EXPECT_EQ(LogFilePath(Environment(folder.c_str(), true, local.c_str())),
                  local + "\\Raruduz\\RaruduzUZ.log")
            << folder;
    }
}

TEST(LogLocation, BesideAWritableProgramOtherwiseInLocalAppData) {
    const struct {
        TInstallEnvironment environment;
        const char* log;
    } cases[] = {
        {Environment("D:\\Station\\", true, "C:\\Users\\tech\\AppData\\Local"), "D:\\Station\\RaruduzUZ.log"},
        // Under Program Files without elevation, as a manifest with asInvoker makes it.
        {Environment("C:\\Program Files\\Raruduz\\", false, "C:\\Users\\tech\\AppData\\Local"),
         "C:\\Users\\tech\\AppData\\Local\\Raruduz\\RaruduzUZ.log"},
        {Environment("\\\\server\\share\\Raruduz\\", false, "C:\\Users\\tech\\AppData\\Local\\"),
         "C:\\Users\\tech\\AppData\\Local\\Raruduz\\RaruduzUZ.log"},
        // Without %LOCALAPPDATA% the log stays where it was specified; its writes then fail.
        {Environment("C:\\Program Files\\Raruduz\\", false, ""), "C:\\Program Files\\Raruduz\\RaruduzUZ.log"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LogFilePath(c.environment), c.log)
            << c.environment.ProgramFolder << " writable " << c.environment.ProgramFolderWritable << " local "
            << c.environment.LocalAppData;
    }
}

TEST(LogLocation, TheLogFolderInLocalAppDataIsMadeWithItsParents) {
    const TScratchFolder scratch("install");
    const std::string local = scratch / "Профиль\\AppData\\Local";
    const std::string log = PrepareLogFile(Environment("C:\\Program Files\\Raruduz\\", false, local.c_str()));
    EXPECT_EQ(log, local + "\\Raruduz\\RaruduzUZ.log");
    EXPECT_TRUE(DirectoryExists(local + "\\Raruduz\\"));

    // A program beside its log makes nothing.
    const TScratchFolder program("program");
    const std::string other = scratch / "other";
    EXPECT_EQ(PrepareLogFile(Environment(program.Path().c_str(), true, other.c_str())),
              program / "RaruduzUZ.log");
    EXPECT_FALSE(DirectoryExists(other));
}

TEST(LogLocation, TheRunningProcessSeesItsOwnWritableFolderAndTheUsersFolders) {
    const TScopedEnvironmentValue local("LOCALAPPDATA", "C:\\Профиль\\Local");
    const TScopedEnvironmentValue roaming("APPDATA", "C:\\Профиль\\Roaming");
    const TScopedEnvironmentValue shared("PROGRAMDATA", "C:\\ProgramData");
    const TInstallEnvironment environment = CurrentInstallEnvironment();
    EXPECT_EQ(environment.ProgramFolder, ProgramFolder());
    // The build's folder is this user's.
    EXPECT_TRUE(environment.ProgramFolderWritable);
    EXPECT_EQ(environment.LocalAppData, "C:\\Профиль\\Local");
    EXPECT_EQ(environment.AppData, "C:\\Профиль\\Roaming");
    EXPECT_EQ(environment.SystemSettingsFolder, "C:\\ProgramData\\Raruduz\\");
    // The writability probe leaves nothing behind.
    EXPECT_EQ(FindFiles(ProgramFolder() + "*.tmp"), std::vector<std::string>{});
}

TEST(SettingsFolders, BesideTheProgramThenAppDataThenProgramData) {
    TInstallEnvironment environment = Environment("D:\\Station\\", true, "C:\\Users\\tech\\AppData\\Local");
    environment.AppData = "C:\\Users\\tech\\AppData\\Roaming";
    environment.SystemSettingsFolder = "C:\\ProgramData\\Raruduz\\";
    EXPECT_EQ(SettingsFolders(environment),
              (std::vector<std::string>{"D:\\Station\\", "C:\\Users\\tech\\AppData\\Roaming\\Raruduz\\",
                                        "C:\\ProgramData\\Raruduz\\"}));
    environment.AppData = "";
    EXPECT_EQ(SettingsFolders(environment),
              (std::vector<std::string>{"D:\\Station\\", "C:\\ProgramData\\Raruduz\\"}));
}
