// The two programs of a build, as the README runs them from a clone: side by side in one folder,
// so that the console program writes the window's log.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/install/LogLocation.h"
#include "tests/app/console/ConsoleCases.h"
#include "tests/support/process/ChildProcess.h"

namespace fs = std::filesystem;

TEST(ProgramFolderTest, TheConsoleProgramLiesBesideTheWindowAndNamesItsLog) {
    const fs::path window = RARUDUZ_WINDOW_EXECUTABLE, console = RARUDUZ_CONSOLE_EXECUTABLE;
    ASSERT_TRUE(fs::exists(window)) << window;
    ASSERT_TRUE(fs::exists(console)) << console;
    EXPECT_EQ(console.parent_path(), window.parent_path());
    EXPECT_EQ(console.filename(), "raruduz");

    // The help of the build's own console program names the log of the window beside it; it
    // writes nothing.
    const fs::path output = fs::temp_directory_path() / ("raruduz-help-" + std::to_string(getpid()) + ".txt");
    TChildStreams streams;
    streams.Open(1, output.string(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_EQ(WaitForChild(SpawnChild({console.string(), "--help"}, streams)), 0);
    const std::string help = ReadFile(output);
    fs::remove(output);
    TInstallEnvironment windowEnvironment = CurrentInstallEnvironment();
    windowEnvironment.ProgramFolder = window.parent_path().string() + "/";
    windowEnvironment.ProgramFolderWritable = access(windowEnvironment.ProgramFolder.c_str(), W_OK) == 0;
    EXPECT_NE(help.find("\nЛог: " + LogFilePath(windowEnvironment) + "\n"), std::string::npos) << help;
}
