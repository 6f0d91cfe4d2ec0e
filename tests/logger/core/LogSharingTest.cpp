/*
 * Puts one log file under contention from other threads and processes, then judges the outcome by
 * the bytes left in the log and in the errors log. The child roles run as processes of their own,
 * which the tests start by role name with string arguments. A role that has to hold something
 * signals once it holds it, and the test waits for that signal before it logs. Children are joined
 * before the log is read, so the checks see a file that no child is still writing.
 */
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "logger/QLXLogger.h"
#include "platform/files/FileStream.h"
#include "platform/format/Format.h"
#include "platform/sysutils/System.h"
#include "platform/text/Cp1251.h"
#include "tests/logger/support/LogTestSupport.h"
#include "tests/support/system/TestChild.h"

namespace {

class LogSharingTest : public LoggerUnitTest {};

// Holds the file of the first argument open without sharing for the milliseconds of the second.
TEST_CHILD_ROLE(HoldFileAlone) {
    TFileStream stream(arguments.at(0), fmOpenReadWrite | fmShareExclusive);
    // Signalled only after the open, so the test cannot log before the file is held; the sleep
    // counts from here.
    SignalReady();
    Sleep(std::stoi(arguments.at(1)));
    return 0;
}

TEST_F(LogSharingTest, FileHeldWithoutSharingIsWaitedForUpToTheTimeOut) {
    struct Case {
        int holdMs;
        bool written;
    };
    // The holds lie on both sides of the 200 ms open time-out: 100 ms ends within it and the line
    // gets in, 400 ms outlasts it and the line is only reported.
    for (const Case c : {Case{100, true}, Case{400, false}}) {
        const std::string file = InFolder("held-" + std::to_string(c.holdMs) + ".log");
        WriteBytes(file, "");
        TTestChild holder("HoldFileAlone", {file, std::to_string(c.holdMs)});
        ASSERT_TRUE(holder.WaitReady());
        TQLXLogger logger(file);
        logger.Log("  held line ", lkPlain);
        // After a time-out the child may still have the file open without sharing, so it must end
        // before the file is read.
        EXPECT_EQ(holder.Join(), 0);

        const auto lines = SplitCrLf(ReadBytes(file));
        const auto reports = SplitCrLf(ReadBytes(ErrorsLog()));
        if (c.written) {
            ASSERT_EQ(lines.size(), 1u);
            // The first 23 characters are the time stamp. The one space left is the separator: the
            // message's own outer spaces are gone.
            EXPECT_EQ(lines[0].substr(23), " held line");
            EXPECT_TRUE(reports.empty());
        } else {
            EXPECT_TRUE(lines.empty());
            ASSERT_EQ(reports.size(), 1u);
            const std::string timeout =
                Format("Log file open timeout: 200 ms (%s)", {SysErrorMessage(ERROR_SHARING_VIOLATION)});
            EXPECT_EQ(reports[0].substr(23),
                      Utf8ToCp1251(" Ошибка при попытке записи (fmOpenReadWrite) в лог \"" + file +
                                   "\" строки [held line]: " + timeout + " <Exception>"));
        }
    }
}

constexpr int kWriterProcesses = 3;
constexpr int kLines = 1000;

// Writes kLines lines from each of three threads to the log of the first argument, named after the
// second argument: two threads share one logger, the third writes through a logger of its own.
TEST_CHILD_ROLE(WriteFromThreeThreads) {
    const TQLXLoggerUnit unit;
    const std::string& file = arguments.at(0);
    const std::string& process = arguments.at(1);
    TQLXLogger shared(file);
    TQLXLogger own(file);
    auto writer = [&](TQLXLogger& logger, const std::string& name) {
        for (int i = 0; i < kLines; ++i) logger.Log(process + name + "-" + std::to_string(i), lkInfo);
    };
    // std::thread copies its arguments; std::ref makes a and b use the same logger object.
    std::thread a(writer, std::ref(shared), "a");
    std::thread b(writer, std::ref(shared), "b");
    std::thread c(writer, std::ref(own), "c");
    a.join();
    b.join();
    c.join();
    return 0;
}

// Every writer's lines, by writer name, in the order they were written.
std::map<std::string, std::vector<int>> LinesByWriter(const std::string& bytes, int& malformed) {
    std::map<std::string, std::vector<int>> byWriter;
    malformed = 0;
    for (const auto& line : SplitCrLf(bytes)) {
        const std::string prefix = " [\xE8\xED\xF4] ";
        const auto dash = line.rfind('-');
        // The length is tested first because compare throws when its start lies past the end of
        // the line.
        if (line.size() < 23 + prefix.size() || line.compare(23, prefix.size(), prefix) != 0 ||
            dash == std::string::npos) {
            ++malformed;
            continue;
        }
        // With the 7-byte prefix the text starts at 30: for "p0a-17" the dash is at 33, so the
        // name has 33 - 23 - 7 = 3 characters, "p0a", and the number is 17.
        const std::string writer = line.substr(23 + prefix.size(), dash - 23 - prefix.size());
        byWriter[writer].push_back(std::stoi(line.substr(dash + 1)));
    }
    return byWriter;
}

TEST_F(LogSharingTest, ThreeProcessesOfThreeThreadsEachShareOneFileWithoutLosingOrTearingALine) {
    const std::string file = InFolder("shared.log");
    std::vector<std::unique_ptr<TTestChild>> writers;
    // All are started before the first is joined, so that their writing can overlap.
    for (int i = 0; i < kWriterProcesses; ++i)
        writers.push_back(std::make_unique<TTestChild>(
            "WriteFromThreeThreads", std::vector<std::string>{file, "p" + std::to_string(i)}));
    for (auto& writer : writers) EXPECT_EQ(writer->Join(), 0);

    int malformed = 0;
    const auto byWriter = LinesByWriter(ReadBytes(file), malformed);
    EXPECT_EQ(malformed, 0);
    ASSERT_EQ(byWriter.size(), static_cast<std::size_t>(3 * kWriterProcesses));
    for (const auto& [writer, numbers] : byWriter) {
        ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kLines)) << writer;
        // With exactly kLines numbers, each equal to its index, no line is lost, doubled or out of
        // its writer's order.
        for (int i = 0; i < kLines; ++i) ASSERT_EQ(numbers[i], i) << writer;
    }
    EXPECT_EQ(ReadBytes(ErrorsLog()), "");
}

// Writes one line to the log of the first argument and stops for good in the feed step, which runs
// while the line's locks are held: killed there, it dies holding the named mutex.
TEST_CHILD_ROLE(StopHoldingTheLogsLocks) {
    const TQLXLoggerUnit unit;
    TQLXLogger logger(arguments.at(0));
    logger.FFeedWindow = FeedWindow(1);
    logger.FFeedPost = [](HWND, std::uint32_t) {
        SignalReady();
        // Never returns, so Log keeps its locks until the process is killed.
        for (;;) Sleep(1000);
    };
    logger.Log("child-0", lkInfo);
    return 0;
}

TEST_F(LogSharingTest, WriterKilledWhileHoldingTheNamedMutexDoesNotBlockTheNext) {
    const std::string file = InFolder("killed.log");
    TTestChild child("StopHoldingTheLogsLocks", {file});
    ASSERT_TRUE(child.WaitReady());
    child.Kill();
    // Once the child is gone, the parent meets a mutex whose owner died, not one still held.
    child.Join();

    TQLXLogger logger(file);
    logger.Log("parent-0", lkInfo);
    int malformed = 0;
    const auto byWriter = LinesByWriter(ReadBytes(file), malformed);
    EXPECT_EQ(malformed, 0);
    EXPECT_EQ(byWriter, (std::map<std::string, std::vector<int>>{{"child", {0}}, {"parent", {0}}}));
}

}  // namespace
