#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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

// The words of `text` that are written in Latin letters, but for names: options (the wrong ones
// given included), programs, files and paths.
std::vector<std::string> EnglishWords(const std::string& text) {
    std::istringstream words(text);
    std::vector<std::string> english;
    for (std::string word; words >> word;) {
        word.erase(0, word.find_first_not_of("[]\"(),.:;|"));
        const bool name = word.rfind('-', 0) == 0 || word.find("RaruduzUZ") != std::string::npos ||
                          word.find('/') != std::string::npos;
        const bool latin = std::any_of(word.begin(), word.end(), [](char c) { return std::isalpha(c) != 0; });
        if (latin && !name) english.push_back(word);
    }
    return english;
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
        EXPECT_NE(answer.Err.find("Использование: RaruduzUZ [--help | --version]\n"), std::string::npos)
            << answer.Err;
    }
    EXPECT_EQ(Answer({"-x"}).Err.rfind("RaruduzUZ: неизвестный аргумент \"-x\"\n", 0), 0u);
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
    EXPECT_NE(withSettings.Out.find("Лог:       " + h + "/.local/state/raruduz/RaruduzUZ.log\n"),
              std::string::npos)
        << withSettings.Out;
    EXPECT_NE(withSettings.Out.find("Настройки: " + h + "/.config/raruduz/RaruduzUZ.ini\n"),
              std::string::npos)
        << withSettings.Out;
    EXPECT_NE(withSettings.Out.find("    " + h + "/.config/raruduz/\n    " + h + "/etc/\n"),
              std::string::npos)
        << withSettings.Out;
    EXPECT_EQ(withSettings.Out.find("/usr/bin/"), std::string::npos) << withSettings.Out;
    EXPECT_NE(withoutSettings.Out.find("Настройки: файл не найден"), std::string::npos)
        << withoutSettings.Out;
    EXPECT_EQ(withoutSettings.Out.find("plumbfrog"), std::string::npos);
}

TEST(CommandLine, TheHelpAndTheUsageErrorsAreInRussian) {
    const TAnswer help = Answer({"--help"});
    EXPECT_NE(help.Out.find("показать эту справку и выйти"), std::string::npos) << help.Out;
    EXPECT_NE(help.Out.find("Коды выхода: 0 - окно закрыто"), std::string::npos) << help.Out;
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"--help"}, {"-x"}, {"a", "b"}}) {
        const TAnswer answer = Answer(arguments);
        EXPECT_EQ(EnglishWords(answer.Out + answer.Err), std::vector<std::string>{})
            << answer.Out << answer.Err;
    }
}
