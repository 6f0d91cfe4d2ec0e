/*
 * Checks the process-wide helpers against the running test program: its folders and name, its
 * process and thread ids, error codes with their texts, and the class names of exceptions. The id
 * tests need a second thread and a second process to compare with; for the latter this program
 * provides a child role that reports its ids line by line. The error tests build on each other's
 * functions, as a code made from an errno value must also yield a readable text.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/files/FileErrors.h"
#include "platform/files/FileSystem.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/System.h"
#include "tests/support/system/SystemHelpers.h"
#include "tests/support/system/TestChild.h"

namespace {

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), PathDelim);
    // The name of the test executable is written out here and in the next test, so renaming the
    // build target breaks both.
    EXPECT_TRUE(FileExists(folder + ExecutableFileName("platform_sysutils_tests")));
}

TEST(ProgramFileName, IsTheNameOfTheRunningExecutableWithoutItsFolder) {
    // Windows keeps the ".exe" of the name.
    const std::string name = ProgramFileName();
    // A search from position 0 backwards can match at the start alone, which makes this a prefix
    // test that lets an ".exe" pass.
    EXPECT_EQ(name.rfind("platform_sysutils_tests", 0), 0u) << name;
    EXPECT_EQ(name.find_first_of("/\\"), std::string::npos) << name;
}

TEST(TempFolder, FollowsTheSystemsVariableAndEndsInADelimiter) {
    // Set without a delimiter at its end, so that the one expected below must come from
    // TempFolder.
    const std::string folder = ExpandFileName(ProgramFolder() + "temporary files");
    TScopedEnvironmentValue scoped(TempFolderVariable(), folder);
    EXPECT_EQ(TempFolder(), folder + PathDelim);
}

TEST(ThreadId, IsStablePerThreadAndDiffersBetweenThreads) {
    const uint32_t main = GetCurrentThreadId();
    uint32_t other = 0;
    // Joined before the result is read, so there is no race on it; the main thread lives on, so
    // its id cannot be handed out again meanwhile.
    std::thread([&] { other = GetCurrentThreadId(); }).join();
    EXPECT_EQ(GetCurrentThreadId(), main);
    EXPECT_NE(other, main);
    EXPECT_EQ(GetCurrentProcessId(), SystemProcessId());
}

// Reports its own process and thread ids.
TEST_CHILD_ROLE(ReportIds) {
    // The order matters: the parent reads the process id first, then the thread id.
    ReportToParent(std::to_string(GetCurrentProcessId()));
    ReportToParent(std::to_string(GetCurrentThreadId()));
    return 0;
}

TEST(ProcessId, AChildProcessAnswersWithItsOwnIds) {
    TTestChild child("ReportIds");
    const auto process = child.ReadLine();
    const auto thread = child.ReadLine();
    EXPECT_EQ(child.Join(), 0);
    // Checked before the values are used, since a child that failed early may have left a line
    // out.
    ASSERT_TRUE(process && thread);
    EXPECT_NE(*process, std::to_string(GetCurrentProcessId()));
    EXPECT_NE(*thread, std::to_string(GetCurrentThreadId()));
}

TEST(SysErrorMessage, GivesTextsWithoutTrailingStops) {
    for (int code :
         {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION,
          ERROR_LOCK_VIOLATION, ERROR_DISK_FULL, ERROR_TIMEOUT, ERROR_ERRNO_BASE | EPIPE, 123456}) {
        // Must not be empty, or back() below would be undefined.
        const std::string text = SysErrorMessage(code);
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_NE(text.back(), '.') << code;
        EXPECT_NE(text.back(), ' ') << code;
        EXPECT_NE(text.back(), '\n') << code;
    }
    EXPECT_NE(SysErrorMessage(ERROR_SHARING_VIOLATION), SysErrorMessage(ERROR_FILE_NOT_FOUND));
    // A code without a text of its own still shows its number.
    EXPECT_EQ(SysErrorMessage(123456), "Unknown system error 123456");
}

TEST(SystemErrorFromErrno, MapsWhatCallersTellApart) {
    EXPECT_EQ(SystemErrorFromErrno(ENOENT), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SystemErrorFromErrno(EACCES), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SystemErrorFromErrno(ENOSPC), ERROR_DISK_FULL);
    EXPECT_EQ(SystemErrorFromErrno(ETIMEDOUT), ERROR_TIMEOUT);
    // EPIPE gets no code of its own: the errno value is kept in the number, combined with the
    // base, and the text can still be found from it.
    EXPECT_EQ(SystemErrorFromErrno(EPIPE), ERROR_ERRNO_BASE | EPIPE);
    EXPECT_EQ(SysErrorMessage(SystemErrorFromErrno(EPIPE)), "Broken pipe");
}

TEST(Exception, KnowsItsClassName) {
    EXPECT_EQ(Exception("x").ClassName(), "Exception");
    const EFOpenError open("y", ERROR_SHARING_VIOLATION);
    // Asked through the base class, so the name must come from the object's real type and not from
    // the reference's.
    const Exception& general = open;
    EXPECT_EQ(general.ClassName(), "EFOpenError");
    // The namespace is dropped from the name of a standard exception.
    EXPECT_EQ(ExceptionClassName(std::runtime_error("z")), "runtime_error");
}

}  // namespace
