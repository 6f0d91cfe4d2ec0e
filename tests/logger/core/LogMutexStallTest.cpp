// A named mutex that another process keeps (stopped while it holds it) holds no line up for longer
// than LogMutexTimeout, and loses none.

#include <string>
#include <vector>

#include "logger/QLXLogger.h"
#include "platform/files/FileSystem.h"
#include "platform/sysutils/System.h"
#include "tests/logger/core/LogMutexStall.h"
#include "tests/logger/support/LogTestSupport.h"
#include "tests/support/system/TestChild.h"

namespace {

// Logs "holder-0" to the log of the first argument and, in the feed step, which runs while the line's
// locks are held, the named mutex among them, says so and waits until a file of the second
// argument's name exists; then it finishes its line.
TEST_CHILD_ROLE(LogAndHoldTheMutex) {
    const TQLXLoggerUnit unit;
    TQLXLogger logger(arguments.at(0));
    logger.FFeedWindow = FeedWindow(1);
    logger.FFeedPost = [&](HWND, std::uint32_t) {
        SignalReady();
        while (!FileExists(arguments.at(1))) Sleep(10);
    };
    logger.Log("holder-0", lkInfo);
    return 0;
}

// A process of this user that holds the log's mutex, suspended (stopped) while it does.
class TSuspendedHolder : public TStalledHolder {
public:
    TSuspendedHolder(const std::string& file, const std::string& releaseFile)
        : releaseFile_(releaseFile), child_("LogAndHoldTheMutex", {file, releaseFile}) {
        stalled_ = child_.WaitReady() && child_.Suspend();
    }
    bool Stalled() const override { return stalled_; }
    void Continue() override { child_.Resume(); }
    int Finish() override {
        WriteBytes(releaseFile_, "");
        child_.Resume();
        return child_.Join();
    }

private:
    std::string releaseFile_;
    TTestChild child_;
    bool stalled_ = false;
};

TEST_F(LogMutexStallTest, SuspendedHolderDelaysALineByTheTimeOutOnceAndTheLineIsWrittenWhole) {
    const std::string file = InFolder("own.log");
    TQLXLogger logger(file);  // its mutex exists before the holder, open to every user
    TSuspendedHolder holder(file, InFolder("release"));
    ASSERT_TRUE(holder.Stalled());

    const long long took = TimedLog(logger, "  line-0 ", holder);
    // Generous bounds: the machine may be loaded, but the line must neither skip the wait nor hang.
    EXPECT_GE(took, kStallTimeout - 50);
    EXPECT_LT(took, kStallTimeout + 30000);
    EXPECT_EQ(LogMessages(ReadBytes(file)), (std::vector<std::string>{"holder-0", "line-0"}));
    EXPECT_EQ(Reports(), std::vector<std::string>{StallReport(file)});
    EXPECT_EQ(holder.Finish(), 0);
}

TEST_F(LogMutexStallTest, LaterLinesOnlyTryTheMutexAndTheLimitsWaitForItsReturn) {
    const std::string file = InFolder("stalled.log");
    const std::string before = "\r\n" + std::string(3000, 'x') + "\r\n";
    WriteBytes(file, before);
    TQLXLogger logger(file);
    logger.FMaxSize = 2000;  // every line that holds the mutex cuts the file back
    TSuspendedHolder holder(file, InFolder("release"));
    ASSERT_TRUE(holder.Stalled());

    TimedLog(logger, "line-0", holder);
    constexpr int kLines = 200;
    const auto start = TStallClock::now();
    for (int i = 1; i <= kLines; ++i) logger.Log("line-" + std::to_string(i), lkInfo);
    // Waiting the time-out for each would take kLines seconds.
    EXPECT_LT(MsSince(start), 10 * kStallTimeout);
    const std::string stalled = ReadBytes(file);
    EXPECT_EQ(stalled.substr(0, before.size()), before) << "cut while another process held the mutex";
    std::vector<std::string> expected{"malformed: ", "malformed: " + std::string(3000, 'x'), "holder-0"};
    for (int i = 0; i <= kLines; ++i) expected.push_back("line-" + std::to_string(i));
    EXPECT_EQ(LogMessages(stalled), expected);

    ASSERT_EQ(holder.Finish(), 0);
    logger.Log("after", lkInfo);
    const std::string after = ReadBytes(file);
    EXPECT_LE(after.size(), 2000u + 255u) << "the size limit did not come back with the mutex";
    const std::vector<std::string> kept = LogMessages(after);
    ASSERT_GE(kept.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(kept.end() - 3, kept.end()),
              (std::vector<std::string>{"line-" + std::to_string(kLines - 1),
                                        "line-" + std::to_string(kLines), "after"}));
    EXPECT_EQ(Reports(), std::vector<std::string>{StallReport(file)});
}

}  // namespace
