// The built program started where it cannot show a window: it says why and ends at once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/e2e/ProgramUnderTest.h"

using namespace std::chrono_literals;

TEST(NoDisplay, TheProgramSaysThereIsNoDisplayAndEndsWithoutALog) {
    // The first case has no DISPLAY at all; the second names a display from 4000 to 4999, so
    // process 12345 asks for ":4345". Its expected message stops after the colon, as the number
    // differs between runs.
    const struct {
        std::optional<std::string> display;
        const char* message;
    } cases[] = {
        {std::nullopt, "RaruduzUZ: нет дисплея: переменная DISPLAY не задана."},
        {":" + std::to_string(4000 + getpid() % 1000), "RaruduzUZ: не удалось открыть дисплей \":"},
    };
    for (const auto& c : cases) {
        TProgramUnderTest program(RARUDUZ_EXECUTABLE);
        program.StartOnDisplay(c.display);
        EXPECT_EQ(program.WaitExit(60s), 1) << program.Output();
        EXPECT_NE(program.Output().find(c.message), std::string::npos) << program.Output();
        // Looked at only after the wait, since a running program could still create it.
        EXPECT_FALSE(std::filesystem::exists(program.Folder() / "RaruduzUZ.log"));
    }
}
