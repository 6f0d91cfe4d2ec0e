#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/files/FileErrors.h"
#include "platform/files/FileSystem.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/System.h"

namespace {

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(FileExists(folder + "platform_sysutils_tests"));
}

TEST(ProgramFileName, IsTheNameOfTheRunningExecutableWithoutItsFolder) {
    EXPECT_EQ(ProgramFileName(), "platform_sysutils_tests");
}

TEST(TempFolder, FollowsTmpdirAndEndsInASlash) {
    std::optional<std::string> old;
    if (const char* value = getenv("TMPDIR")) old = value;
    setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(TempFolder(), "/var/tmp/");
    unsetenv("TMPDIR");
    EXPECT_EQ(TempFolder(), "/tmp/");
    if (old) setenv("TMPDIR", old->c_str(), 1);
}

TEST(ThreadId, IsStablePerThreadAndDiffersBetweenThreads) {
    const uint32_t main = GetCurrentThreadId();
    uint32_t other = 0;
    std::thread([&] { other = GetCurrentThreadId(); }).join();
    EXPECT_EQ(GetCurrentThreadId(), main);
    EXPECT_NE(other, main);
    EXPECT_EQ(GetCurrentProcessId(), static_cast<uint32_t>(getpid()));
}

TEST(ThreadId, AChildProcessAnswersWithItsOwnThread) {
    const uint32_t parent = GetCurrentThreadId();
    const pid_t child = fork();
    if (child == 0) {
        const uint32_t own = GetCurrentThreadId();
        _exit(own != parent && own == static_cast<uint32_t>(syscall(SYS_gettid)) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(SysErrorMessage, GivesTextsWithoutTrailingStops) {
    for (int code : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION,
                     ERROR_LOCK_VIOLATION, ERROR_DISK_FULL, ERROR_ERRNO_BASE | EPIPE, 123456}) {
        const std::string text = SysErrorMessage(code);
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_NE(text.back(), '.') << code;
        EXPECT_NE(text.back(), ' ') << code;
    }
    EXPECT_NE(SysErrorMessage(ERROR_SHARING_VIOLATION), SysErrorMessage(ERROR_FILE_NOT_FOUND));
}

TEST(SystemErrorFromErrno, MapsWhatCallersTellApart) {
    EXPECT_EQ(SystemErrorFromErrno(ENOENT), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SystemErrorFromErrno(EACCES), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SystemErrorFromErrno(ENOSPC), ERROR_DISK_FULL);
    EXPECT_EQ(SystemErrorFromErrno(EPIPE), ERROR_ERRNO_BASE | EPIPE);
    EXPECT_EQ(SysErrorMessage(SystemErrorFromErrno(EPIPE)), "Broken pipe");
}

TEST(Exception, KnowsItsClassName) {
    EXPECT_EQ(Exception("x").ClassName(), "Exception");
    const EFOpenError open("y", ERROR_SHARING_VIOLATION);
    const Exception& general = open;
    EXPECT_EQ(general.ClassName(), "EFOpenError");
    EXPECT_EQ(ExceptionClassName(std::runtime_error("z")), "runtime_error");
}

}  // namespace
