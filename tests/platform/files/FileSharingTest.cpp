#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <thread>

#include "platform/files/FileStream.h"
#include "platform/files/FileSystem.h"
#include "tests/platform/files/TempFolder.h"

namespace {

constexpr uint16_t kShared = fmOpenReadWrite | fmShareDenyNone;

// The error code of opening the file in mode; 0 when it opens.
int OpenCode(const std::string& name, uint16_t mode) {
    try {
        TFileStream stream(name, mode);
        return 0;
    } catch (const EFileStreamError& error) {
        return error.ErrorCode();
    }
}

// The same, tried by a child process.
int OpenCodeInChild(const std::string& name, uint16_t mode) {
    const pid_t child = fork();
    if (child == 0) _exit(OpenCode(name, mode));
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileSharing, ACreatedFileIsHeldAloneUntilClosed) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    {
        TFileStream holder(name, fmCreate);
        holder.WriteBuffer("kept", 4);
        EXPECT_EQ(OpenCode(name, kShared), ERROR_SHARING_VIOLATION);
        EXPECT_EQ(OpenCode(name, fmCreate), ERROR_SHARING_VIOLATION);
        EXPECT_EQ(holder.Size(), 4);  // the refused create emptied nothing
    }
    EXPECT_EQ(OpenCode(name, kShared), 0);
}

TEST(FileSharing, SharedStreamsOpenTogetherButKeepOutAnExclusiveOne) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    TFileStream(name, fmCreate).WriteBuffer("x", 1);
    auto first = std::make_unique<TFileStream>(name, kShared);
    TFileStream second(name, kShared);
    EXPECT_EQ(OpenCode(name, fmCreate), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(OpenCode(name, fmOpenReadWrite | fmShareExclusive), ERROR_SHARING_VIOLATION);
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
    EXPECT_EQ(OpenCodeInChild(name, fmCreate), 0);
}

TEST(FileSharing, HoldsBetweenThreads) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    TFileStream holder(name, fmCreate);
    int code = 0;
    std::thread([&] { code = OpenCode(name, kShared); }).join();
    EXPECT_EQ(code, ERROR_SHARING_VIOLATION);
}

}  // namespace
