#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/sysutils/System.h"
#include "tests/support/system/SystemHelpers.h"

namespace {

TEST(TempFolder, IsTmpWithoutTmpdir) {
    TScopedEnvironmentValue scoped("TMPDIR", std::nullopt);
    EXPECT_EQ(TempFolder(), "/tmp/");
}

TEST(CurrentUserId, IsTheEffectiveUsersId) {
    EXPECT_EQ(GetCurrentUserId(), static_cast<uint32_t>(geteuid()));
}

// The thread id is kept per thread once asked: a forked child must not answer with its parent's.
TEST(ThreadId, AForkedChildAnswersWithItsOwnThread) {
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

}  // namespace
