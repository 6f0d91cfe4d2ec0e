// A named mutex that another process keeps (stopped, or of another user) holds no line up for longer
// than LogMutexTimeout, and loses none.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <iostream>
#include <string>

#include "logger/QLXLogger.h"
#include "platform/text/Cp1251.h"
#include "tests/logger/support/LogTestSupport.h"

namespace {

using TClock = std::chrono::steady_clock;

// A user other than root, for a holder of another user when the tests run as root.
constexpr uid_t kOtherUser = 65534;
// Short, so that the test is quick; the default is 5000.
constexpr std::int32_t kTimeout = 1000;

long long MsSince(TClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count();
}

// A process that logs one line to the file and stops itself (SIGSTOP) while it holds the line's
// locks, the named mutex among them; as another user when asked. Continued, it finishes its line.
class TStoppedHolder {
public:
    TStoppedHolder(const std::string& file, bool otherUser) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            if (otherUser && (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)) _exit(4);
            TQLXLogger logger(file);
            logger.FFeedWindow = 1;
            // The feed step runs while the line's locks are held.
            logger.FFeedPost = [&](HWND, std::uint32_t) {
                char c = 1;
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
    ~TStoppedHolder() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    TStoppedHolder(const TStoppedHolder&) = delete;
    TStoppedHolder& operator=(const TStoppedHolder&) = delete;

    bool Stopped() const { return stopped_; }
    void Continue() const { kill(pid_, SIGCONT); }
    // Continues the holder and waits for its end; its exit status.
    int Finish() {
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

class LogMutexStallTest : public LoggerUnitTest {
protected:
    void SetUp() override {
        LoggerUnitTest::SetUp();
        oldTimeout_ = LogMutexTimeout;
        LogMutexTimeout = kTimeout;
    }
    void TearDown() override {
        LogMutexTimeout = oldTimeout_;
        LoggerUnitTest::TearDown();
    }
    // Logs a line; when the call has not returned within a minute, continues the holder (so that
    // a hanging Log cannot hang the test) and fails. The milliseconds the call took.
    long long TimedLog(TQLXLogger& logger, const std::string& text, TStoppedHolder& holder) {
        const auto start = TClock::now();
        auto call = std::async(std::launch::async, [&] { logger.Log(text, lkInfo); });
        if (call.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << "Log waited for the stopped holder's mutex without end";
            holder.Continue();
        }
        call.get();
        return MsSince(start);
    }
    // The errors writer's lines after their time stamps.
    std::vector<std::string> Reports() const {
        std::vector<std::string> reports;
        for (const auto& line : SplitCrLf(ReadBytes(ErrorsLog()))) reports.push_back(line.substr(23));
        return reports;
    }
    std::string StallReport(const std::string& file) const {
        return Utf8ToCp1251(" Мьютекс лога \"" + file + "\" занят другим процессом дольше " +
                            std::to_string(kTimeout) +
                            " мс: строки дописываются без него, без ограничения размера и срока, пока он "
                            "не освободится");
    }

private:
    std::int32_t oldTimeout_ = 0;
};

// The messages of a log's lines, in the order of the file; a line that is not whole shows as it is.
std::vector<std::string> Messages(const std::string& bytes) {
    std::vector<std::string> messages;
    const std::string tag = " [\xE8\xED\xF4] ";
    for (const auto& line : SplitCrLf(bytes)) {
        messages.push_back(line.size() > 23 + tag.size() && line.compare(23, tag.size(), tag) == 0
                               ? line.substr(23 + tag.size())
                               : "malformed: " + line);
    }
    return messages;
}

TEST_F(LogMutexStallTest, StoppedHolderDelaysALineByTheTimeOutOnceAndTheLineIsWrittenWhole) {
    for (const bool otherUser : {false, true}) {
        SCOPED_TRACE(otherUser ? "held by another user" : "held by this user");
        if (otherUser && geteuid() != 0) {
            std::cout << "[ SKIPPED  ] a holder of another user needs root to become that user\n";
            continue;
        }
        const std::string file = InFolder(otherUser ? "other.log" : "own.log");
        WriteBytes(ErrorsLog(), "");
        TQLXLogger logger(file);  // its mutex exists before the holder, open to every user
        TStoppedHolder holder(file, otherUser);
        ASSERT_TRUE(holder.Stopped());

        const long long took = TimedLog(logger, "  line-0 ", holder);
        // Generous bounds: the machine may be loaded, but the line must neither skip the wait nor hang.
        EXPECT_GE(took, kTimeout - 50);
        EXPECT_LT(took, kTimeout + 30000);
        // The holder of another user may not write into this folder: its line fails there.
        const std::vector<std::string> expected =
            otherUser ? std::vector<std::string>{"line-0"} : std::vector<std::string>{"holder-0", "line-0"};
        EXPECT_EQ(Messages(ReadBytes(file)), expected);
        EXPECT_EQ(Reports(), std::vector<std::string>{StallReport(file)});
        EXPECT_EQ(holder.Finish(), 0);
    }
}

TEST_F(LogMutexStallTest, LaterLinesOnlyTryTheMutexAndTheLimitsWaitForItsReturn) {
    const std::string file = InFolder("stalled.log");
    const std::string before = "\r\n" + std::string(3000, 'x') + "\r\n";
    WriteBytes(file, before);
    TQLXLogger logger(file);
    logger.FMaxSize = 2000;  // every line that holds the mutex cuts the file back
    TStoppedHolder holder(file, false);
    ASSERT_TRUE(holder.Stopped());

    TimedLog(logger, "line-0", holder);
    constexpr int kLines = 200;
    const auto start = TClock::now();
    for (int i = 1; i <= kLines; ++i) logger.Log("line-" + std::to_string(i), lkInfo);
    // Waiting the time-out for each would take kLines seconds.
    EXPECT_LT(MsSince(start), 10 * kTimeout);
    const std::string stalled = ReadBytes(file);
    EXPECT_EQ(stalled.substr(0, before.size()), before) << "cut while another process held the mutex";
    std::vector<std::string> expected{"malformed: ", "malformed: " + std::string(3000, 'x'), "holder-0"};
    for (int i = 0; i <= kLines; ++i) expected.push_back("line-" + std::to_string(i));
    EXPECT_EQ(Messages(stalled), expected);

    ASSERT_EQ(holder.Finish(), 0);
    logger.Log("after", lkInfo);
    const std::string after = ReadBytes(file);
    EXPECT_LE(after.size(), 2000u + 255u) << "the size limit did not come back with the mutex";
    const std::vector<std::string> kept = Messages(after);
    ASSERT_GE(kept.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(kept.end() - 3, kept.end()),
              (std::vector<std::string>{"line-" + std::to_string(kLines - 1),
                                        "line-" + std::to_string(kLines), "after"}));
    EXPECT_EQ(Reports(), std::vector<std::string>{StallReport(file)});
}

}  // namespace
