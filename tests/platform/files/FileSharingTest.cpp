/*
 * Checks which opens of one file shut each other out, within a process, between processes and
 * between threads. OpenCode turns an attempt into a number, 0 or the error code, and closes the
 * stream again before it returns, so a probe leaves no hold behind. OpenCodeInChild runs the same
 * probe in a child process and gets the number back as its exit code. Each test keeps a holder
 * open while it probes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "platform/files/FileStream.h"
#include "platform/files/FileSystem.h"
#include "platform/sysutils/SystemError.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/system/TestChild.h"

namespace {

constexpr uint16_t kShared = fmOpenReadWrite | fmShareDenyNone;

// The error code of opening the file in mode; 0 when it opens.
int OpenCode(const std::string& name, uint16_t mode) {
    // The return value is fixed while the stream still lives, but its destructor runs before the
    // caller goes on.
    try {
        TFileStream stream(name, mode);
        return 0;
    } catch (const EFileStreamError& error) {
        return error.ErrorCode();
    }
}

// Opens the file of the first argument in the mode of the second; exits with OpenCode.
TEST_CHILD_ROLE(OpenFileOnce) {
    // The mode travels as decimal text, because a child takes its arguments as strings.
    return OpenCode(arguments.at(0), static_cast<uint16_t>(std::stoi(arguments.at(1))));
}

// The same as OpenCode, tried by a child process.
int OpenCodeInChild(const std::string& name, uint16_t mode) {
    TTestChild child("OpenFileOnce", {name, std::to_string(mode)});
    return child.Join();
}

TEST(FileSharing, ACreatedFileIsHeldAloneUntilClosed) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    {
        TFileStream holder(name, fmCreate);
        holder.WriteBuffer("kept", 4);
        // fmCreate without a share flag keeps the file to the holder, so even an open that itself
        // denies nothing is turned away.
        EXPECT_EQ(OpenCode(name, kShared), ERROR_SHARING_VIOLATION);
        EXPECT_EQ(OpenCode(name, fmCreate), ERROR_SHARING_VIOLATION);
        EXPECT_EQ(holder.Size(), 4);  // the refused create emptied nothing
    }
    EXPECT_EQ(OpenCode(name, kShared), 0);
}

TEST(FileSharing, SharedStreamsOpenTogetherButKeepOutAnExclusiveOne) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    // The temporary stream closes at the end of this statement, so the file exists and is free for
    // the shared opens.
    TFileStream(name, fmCreate).WriteBuffer("x", 1);
    auto first = std::make_unique<TFileStream>(name, kShared);
    TFileStream second(name, kShared);
    EXPECT_EQ(OpenCode(name, fmCreate), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(OpenCode(name, fmOpenReadWrite | fmShareExclusive), ERROR_SHARING_VIOLATION);
    // One shared stream is enough to refuse an exclusive open, and closing the first must not drop
    // the hold of the second.
    first.reset();
    EXPECT_EQ(OpenCode(name, fmCreate), ERROR_SHARING_VIOLATION);
}

TEST(FileSharing, HoldsBetweenProcesses) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    {
        TFileStream holder(name, fmCreate);
        EXPECT_EQ(OpenCodeInChild(name, kShared), ERROR_SHARING_VIOLATION);
    }
    {
        TFileStream shared(name, kShared);
        EXPECT_EQ(OpenCodeInChild(name, kShared), 0);
        EXPECT_EQ(OpenCodeInChild(name, fmCreate), ERROR_SHARING_VIOLATION);
    }
    // Both holders are closed by now, so the create that was refused above succeeds.
    EXPECT_EQ(OpenCodeInChild(name, fmCreate), 0);
}

TEST(FileSharing, HoldsBetweenThreads) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    TFileStream holder(name, fmCreate);
    int code = 0;
    // join waits for the thread to finish, so code can be read afterwards without a race.
    std::thread([&] { code = OpenCode(name, kShared); }).join();
    EXPECT_EQ(code, ERROR_SHARING_VIOLATION);
}

}  // namespace
