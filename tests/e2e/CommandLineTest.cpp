// The built program asked for its version and help, or given an argument it does not know: it
// answers without a display and ends with the status the man page gives.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/e2e/ProgramUnderTest.h"

using namespace std::chrono_literals;

TEST(CommandLine, VersionHelpAndAWrongArgumentNeedNoDisplay) {
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* output;
    } cases[] = {
        {{"--version"}, 0, "RaruduzUZ "},
        {{"--help"}, 0, "Использование: RaruduzUZ [--help | --version]"},
        {{"--display"}, 2, "RaruduzUZ: неизвестный аргумент \"--display\""},
    };
    for (const auto& c : cases) {
        TProgramUnderTest program(RARUDUZ_EXECUTABLE);
        program.StartOnDisplay(std::nullopt, c.arguments);
        EXPECT_EQ(program.WaitExit(60s), c.exitCode) << program.Output();
        EXPECT_EQ(program.Output().rfind(c.output, 0), 0u) << program.Output();
        EXPECT_FALSE(std::filesystem::exists(program.Folder() / "RaruduzUZ.log"));
    }
}

TEST(CommandLine, HelpNamesTheLogBesideAWritableCopy) {
    TProgramUnderTest program(RARUDUZ_EXECUTABLE);
    program.StartOnDisplay(std::nullopt, {"--help"});
    ASSERT_EQ(program.WaitExit(60s), 0) << program.Output();
    EXPECT_NE(program.Output().find("Лог:       " + (program.Folder() / "RaruduzUZ.log").string() + "\n"),
              std::string::npos)
        << program.Output();
}

TEST(CommandLine, HelpNamesTheLogInTheStateFolderForACopyInAReadOnlyFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write to every folder; the read-only copy is left out";
    const std::string state = (std::filesystem::temp_directory_path() / "raruduz-e2e-state").string();
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    TProgramUnderTest readOnly(RARUDUZ_EXECUTABLE);
    // The output file exists before the folder turns read-only, so the program's output still goes there.
    std::ofstream(readOnly.Folder() / "output.txt").flush();
    chmod(readOnly.Folder().c_str(), 0555);
    readOnly.StartOnDisplay(std::nullopt, {"--help"});
    const int exitCode = readOnly.WaitExit(60s);
    chmod(readOnly.Folder().c_str(), 0755);
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(exitCode, 0) << readOnly.Output();
    EXPECT_NE(readOnly.Output().find("Лог:       " + state + "/raruduz/RaruduzUZ.log\n"), std::string::npos)
        << readOnly.Output();
}
