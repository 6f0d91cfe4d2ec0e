// The window program's help on Windows names the log and the settings of the installation it belongs
// to: the log in %LOCALAPPDATA%\Raruduz\ when the program's folder is not writable, the settings
// file found in %APPDATA%\Raruduz\.

#include <gtest/gtest.h>

#include "tests/app/install/CommandLineAnswer.h"
#include "tests/support/system/FileBytes.h"
#include "tests/support/system/ScratchFolder.h"

TEST(CommandLine, HelpNamesTheLogAndTheSettingsOfThisInstallation) {
    const TScratchFolder home("help");
    const std::string roaming = home / "Roaming";
    ASSERT_TRUE(MakeFolder(roaming));
    ASSERT_TRUE(MakeFolder(roaming + "\\Raruduz"));
    TInstallEnvironment installed;
    installed.ProgramFolder = "C:\\Program Files\\Raruduz\\";
    installed.ProgramFolderWritable = false;
    installed.LocalAppData = home / "Local";
    installed.AppData = roaming;
    installed.SystemSettingsFolder = home / "ProgramData\\Raruduz\\";

    const TAnswer withoutSettings = Answer({"--help"}, installed);
    WriteBytes(roaming + "\\Raruduz\\RaruduzUZ.ini", "DefaultDatabasePassword=x\r\n");
    const TAnswer withSettings = Answer({"--help"}, installed);

    EXPECT_EQ(withSettings.ExitCode, 0);
    EXPECT_EQ(withSettings.Err, "");
    EXPECT_NE(withSettings.Out.find("Лог:       " + (home / "Local\\Raruduz\\RaruduzUZ.log") + "\n"),
              std::string::npos)
        << withSettings.Out;
    EXPECT_NE(withSettings.Out.find("Настройки: " + roaming + "\\Raruduz\\RaruduzUZ.ini\n"),
              std::string::npos)
        << withSettings.Out;
    EXPECT_NE(withSettings.Out.find("    C:\\Program Files\\Raruduz\\\n    " + roaming + "\\Raruduz\\\n    " +
                                    (home / "ProgramData\\Raruduz\\") + "\n"),
              std::string::npos)
        << withSettings.Out;
    EXPECT_NE(withoutSettings.Out.find("Настройки: файл не найден"), std::string::npos)
        << withoutSettings.Out;
}
