// A log's named mutex kept by a stopped process of another user: Linux, as root, where a test can
// become another user.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "logger/QLXLogger.h"
#include "tests/logger/core/LogMutexStall.h"
#include "tests/logger/support/LogTestSupport.h"

namespace {

// A user other than root.
constexpr uid_t kOtherUser = 65534;

// A process of another user that logs one line to the file and stops itself (SIGSTOP) while it holds
// the line's locks, the named mutex among them. Continued, it finishes its line.
class TOtherUsersHolder : public TStalledHolder {
public:
    explicit TOtherUsersHolder(const std::string& file) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(4);
            TQLXLogger logger(file);
            logger.FFeedWindow = FeedWindow(1);
            // The feed step runs while the line's locks are held.
            logger.FFeedPost = [&](HWND, std::uint32_t) {
                const char c = 1;
                if (write(ready[1], &c, 1) != 1) _exit(3);
                raise(SIGSTOP);
            };
            logger.Log("holder-0", lkInfo);
            _exit(0);
        }
        close(ready[1]);
        char c = 0;
        int status = 0;
        stopped_ =
            read(ready[0], &c, 1) == 1 && waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
        close(ready[0]);
    }
    ~TOtherUsersHolder() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    TOtherUsersHolder(const TOtherUsersHolder&) = delete;
    TOtherUsersHolder& operator=(const TOtherUsersHolder&) = delete;

    bool Stalled() const override { return stopped_; }
    void Continue() override { kill(pid_, SIGCONT); }
    int Finish() override {
        Continue();
        int status = -1;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    bool stopped_ = false;
};

TEST_F(LogMutexStallTest, StoppedHolderOfAnotherUserDelaysALineByTheTimeOutOnce) {
    if (geteuid() != 0) GTEST_SKIP() << "a holder of another user needs root to become that user";
    const std::string file = InFolder("other.log");
    TQLXLogger logger(file);  // its mutex exists before the holder, open to every user
    TOtherUsersHolder holder(file);
    ASSERT_TRUE(holder.Stalled());

    const long long took = TimedLog(logger, "  line-0 ", holder);
    EXPECT_GE(took, kStallTimeout - 50);
    EXPECT_LT(took, kStallTimeout + 30000);
    // The holder of another user may not write into this folder: its line fails there.
    EXPECT_EQ(LogMessages(ReadBytes(file)), std::vector<std::string>{"line-0"});
    EXPECT_EQ(Reports(), std::vector<std::string>{StallReport(file)});
    EXPECT_EQ(holder.Finish(), 0);
}

}  // namespace
