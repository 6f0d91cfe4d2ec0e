/*
 * Checks what the window program answers to its command line: no exit code when the window should
 * open, text on the output for --version and --help, and a usage error for the rest. Each test
 * goes through Answer, which captures both streams as strings. EnglishWords then searches these
 * for untranslated text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "tests/app/install/CommandLineAnswer.h"

namespace {

// The words of `text` that are written in Latin letters, but for names: options (the wrong ones
// given included), programs, files and paths.
std::vector<std::string> EnglishWords(const std::string& text) {
    std::istringstream words(text);
    std::vector<std::string> english;
    for (std::string word; words >> word;) {
        // Leading punctuation would hide the dash of an option: "[--help" has to become "--help"
        // to count as a name. A word of nothing but punctuation is erased whole.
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
    // Options match exactly, including case, and only when they stand alone: even two valid ones
    // together are an error. An empty argument is still an argument and does not open the window.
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
    // Searching backwards from position 0 can match only at the start, so the complaint has to
    // come before the usage text.
    EXPECT_EQ(Answer({"-x"}).Err.rfind("RaruduzUZ: неизвестный аргумент \"-x\"\n", 0), 0u);
}

TEST(CommandLine, TheHelpAndTheUsageErrorsAreInRussian) {
    const TAnswer help = Answer({"--help"});
    EXPECT_NE(help.Out.find("показать эту справку и выйти"), std::string::npos) << help.Out;
    EXPECT_NE(help.Out.find("Коды выхода: 0 - окно закрыто"), std::string::npos) << help.Out;
    // For "a" "b" the answer must not repeat the arguments as words of their own, as EnglishWords
    // would report them.
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"--help"}, {"-x"}, {"a", "b"}}) {
        const TAnswer answer = Answer(arguments);
        EXPECT_EQ(EnglishWords(answer.Out + answer.Err), std::vector<std::string>{})
            << answer.Out << answer.Err;
    }
}
