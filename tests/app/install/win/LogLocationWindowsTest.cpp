// Where the log goes on Windows: beside the program when its folder is writable, otherwise in
// %LOCALAPPDATA%\Raruduz\, which is made when missing; and the folders the running process sees.

#include <gtest/gtest.h>

#include "app/install/InstallEnvironment.h"
#include "app/install/LogLocation.h"
#include "app/settings/InstallSettings.h"
#include "platform/files/FileSystem.h"
#include "platform/sysutils/System.h"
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

}  // namespace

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
