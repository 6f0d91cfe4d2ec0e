#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/files/FileStream.h"
#include "platform/sysutils/System.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/system/FileBytes.h"
#include "tests/support/system/TestChild.h"
#include "tests/support/system/Utf8Path.h"

// On Windows the sharing modes are the system's own: they hold against every program, and the modes
// between "alone" and "with everybody" mean what they say.

namespace {

int OpenCode(const std::string& name, uint16_t mode) {
    try {
        TFileStream stream(name, mode);
        return 0;
    } catch (const EFileStreamError& error) {
        return error.ErrorCode();
    }
}

// Holds the file of the first argument open in the mode of the second until it is killed.
TEST_CHILD_ROLE(HoldFileOpen) {
    TFileStream held(arguments.at(0), static_cast<uint16_t>(std::stoi(arguments.at(1))));
    SignalReady();
    for (;;) Sleep(1000);
}

TEST(FileSharingOnWindows, DenyWriteLetsReadersInAndKeepsWritersOut) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    WriteBytes(name, "x");
    TTestChild holder("HoldFileOpen", {name, std::to_string(fmOpenRead | fmShareDenyWrite)});
    ASSERT_TRUE(holder.WaitReady());
    EXPECT_EQ(OpenCode(name, fmOpenRead | fmShareDenyNone), 0);
    EXPECT_EQ(OpenCode(name, fmOpenReadWrite | fmShareDenyNone), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(OpenCode(name, fmCreate), ERROR_SHARING_VIOLATION);
}

TEST(FileSharingOnWindows, AFileHeldAloneKeepsOutEveryProgram) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    TTestChild holder("HoldFileOpen", {name, std::to_string(fmCreate)});
    ASSERT_TRUE(holder.WaitReady());
    // The standard library's own streams take no part in our sharing, and are kept out all the same.
    std::ofstream other(Utf8Path(name), std::ios::binary | std::ios::app);
    EXPECT_FALSE(other.is_open());
    holder.Kill();
    holder.Join();
    // The system lets go of a killed holder's files.
    EXPECT_EQ(OpenCode(name, fmOpenReadWrite | fmShareExclusive), 0);
}

}  // namespace
