// The window program's help on Linux names the log and the settings of the installation it belongs to.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/app/install/CommandLineAnswer.h"

namespace fs = std::filesystem;

TEST(CommandLine, HelpNamesTheLogAndTheSettingsOfThisInstallation) {
    const fs::path home = fs::temp_directory_path() / ("raruduz-help-" + std::to_string(getpid()));
    fs::create_directories(home / ".config/raruduz");
    TInstallEnvironment installed;
    // A folder under /usr is used for neither log nor settings, although the next line calls it
    // writable. The checks below therefore expect both under the home folder.
    installed.ProgramFolder = "/usr/bin/";
    installed.ProgramFolderWritable = true;
    installed.Home = home.string();
    installed.SystemSettingsFolder = (home / "etc/").string();

    // This answer has to be taken before the settings file is written, as it covers the case where
    // none is found.
    const TAnswer withoutSettings = Answer({"--help"}, installed);
    std::ofstream(home / ".config/raruduz/RaruduzUZ.ini") << "DefaultDatabasePassword=x\n";
    const TAnswer withSettings = Answer({"--help"}, installed);
    // Both answers are plain strings by now, so the folder can go before the checks.
    fs::remove_all(home);

    EXPECT_EQ(withSettings.ExitCode, 0);
    EXPECT_EQ(withSettings.Err, "");
    const std::string h = home.string();
    EXPECT_NE(withSettings.Out.find("Лог:       " + h + "/.local/state/raruduz/RaruduzUZ.log\n"),
              std::string::npos)
        << withSettings.Out;
    EXPECT_NE(withSettings.Out.find("Настройки: " + h + "/.config/raruduz/RaruduzUZ.ini\n"),
              std::string::npos)
        << withSettings.Out;
    // The searched folders are listed in search order, the user's before the system's. The latter
    // is listed although it was never created.
    EXPECT_NE(withSettings.Out.find("    " + h + "/.config/raruduz/\n    " + h + "/etc/\n"),
              std::string::npos)
        << withSettings.Out;
    EXPECT_EQ(withSettings.Out.find("/usr/bin/"), std::string::npos) << withSettings.Out;
    EXPECT_NE(withoutSettings.Out.find("Настройки: файл не найден"), std::string::npos)
        << withoutSettings.Out;
    // The help must not reveal the built-in password that applies when no settings file is found.
    EXPECT_EQ(withoutSettings.Out.find("plumbfrog"), std::string::npos);
}
