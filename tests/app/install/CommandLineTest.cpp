#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/install/CommandLine.h"

namespace {

namespace fs = std::filesystem;

struct TAnswer {
    std::optional<int> ExitCode;
    std::string Out;
    std::string Err;
};

TAnswer Answer(const std::vector<std::string>& arguments, const TInstallEnvironment& environment = {}) {
    std::ostringstream out, err;
    const auto exitCode = AnswerCommandLine(arguments, environment, out, err);
    return {exitCode, out.str(), err.str()};
}

}  // namespace

TEST(CommandLine, WithoutArgumentsTheWindowOpens) {
    const TAnswer answer = Answer({});
    EXPECT_FALSE(answer.ExitCode);
    EXPECT_EQ(answer.Out + answer.Err, "");
}

TEST(CommandLine, VersionPrintsTheProgramsVersion) {
    const TAnswer answer = Answer({"--version"});
    EXPECT_EQ(answer.ExitCode, 0);
    EXPECT_EQ(answer.Out, "RaruduzUZ " RARUDUZ_VERSION "\n");
    EXPECT_EQ(answer.Err, "");
}

TEST(CommandLine, AnyOtherArgumentIsAUsageError) {
    const std::vector<std::vector<std::string>> commandLines = {
        {"-h"},
        {"--Help"},
        {"--versio"},
        {""},
        {"-platform"},
        {"C:\\TULVO\\DataBase\\TULVOBASE.FDB"},
        {"--help", "--version"},
        {"--version", "x"},
    };
    for (const auto& arguments : commandLines) {
        const TAnswer answer = Answer(arguments);
        EXPECT_EQ(answer.ExitCode, kUsageExitCode) << arguments.front();
        EXPECT_EQ(answer.Out, "") << arguments.front();
        EXPECT_NE(answer.Err.find("Usage: RaruduzUZ [--help | --version]\n"), std::string::npos)
            << answer.Err;
    }
    EXPECT_EQ(Answer({"-x"}).Err.rfind("RaruduzUZ: unknown argument \"-x\"\n", 0), 0u);
}

TEST(CommandLine, HelpNamesTheLogAndTheSettingsOfThisInstallation) {
    const fs::path home = fs::temp_directory_path() / ("raruduz-help-" + std::to_string(getpid()));
    fs::create_directories(home / ".config/raruduz");
    TInstallEnvironment installed;
    installed.ProgramFolder = "/usr/bin/";
    installed.ProgramFolderWritable = true;
    installed.Home = home.string();
    installed.SystemSettingsFolder = (home / "etc/").string();

    const TAnswer withoutSettings = Answer({"--help"}, installed);
    std::ofstream(home / ".config/raruduz/RaruduzUZ.ini") << "DefaultDatabasePassword=x\n";
    const TAnswer withSettings = Answer({"--help"}, installed);
    fs::remove_all(home);

    EXPECT_EQ(withSettings.ExitCode, 0);
    EXPECT_EQ(withSettings.Err, "");
    const std::string h = home.string();
    EXPECT_NE(withSettings.Out.find("Log:      " + h + "/.local/state/raruduz/RaruduzUZ.log\n"),
              std::string::npos)
        << withSettings.Out;
    EXPECT_NE(withSettings.Out.find("Settings: " + h + "/.config/raruduz/RaruduzUZ.ini\n"), std::string::npos)
        << withSettings.Out;
    EXPECT_NE(withSettings.Out.find("    " + h + "/.config/raruduz/\n    " + h + "/etc/\n"),
              std::string::npos)
        << withSettings.Out;
    EXPECT_EQ(withSettings.Out.find("/usr/bin/"), std::string::npos) << withSettings.Out;
    EXPECT_NE(withoutSettings.Out.find("Settings: none found"), std::string::npos) << withoutSettings.Out;
    EXPECT_EQ(withoutSettings.Out.find("plumbfrog"), std::string::npos);
}
