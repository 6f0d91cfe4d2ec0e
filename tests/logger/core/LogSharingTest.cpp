#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "logger/QLXLogger.h"
#include "platform/files/FileStream.h"
#include "platform/format/Format.h"
#include "platform/sysutils/System.h"
#include "platform/text/Cp1251.h"
#include "tests/logger/support/LogTestSupport.h"

namespace {

class LogSharingTest : public LoggerUnitTest {};

// A forked child that signals through a pipe once it is ready.
struct Child {
    pid_t pid = -1;
    int ready[2] = {-1, -1};
    template <typename Body>
    explicit Child(Body body) {
        if (pipe(ready) != 0) return;
        pid = fork();
        if (pid == 0) {
            body(ready[1]);
            _exit(0);
        }
    }
    bool WaitReady() {
        char c = 0;
        return read(ready[0], &c, 1) == 1;
    }
    int Join() {
        int status = -1;
        if (pid > 0) waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            Join();
        }
        close(ready[0]);
        close(ready[1]);
    }
};

void SignalReady(int fd) {
    char c = 1;
    if (write(fd, &c, 1) != 1) _exit(3);
}

TEST_F(LogSharingTest, FileHeldWithoutSharingIsWaitedForUpToTheTimeOut) {
    struct Case {
        int holdMs;
        bool written;
    };
    for (const Case c : {Case{100, true}, Case{400, false}}) {
        const std::string file = InFolder("held-" + std::to_string(c.holdMs) + ".log");
        WriteBytes(file, "");
        Child holder([&](int ready) {
            TFileStream stream(file, fmOpenReadWrite | fmShareExclusive);
            SignalReady(ready);
            Sleep(c.holdMs);
        });
        ASSERT_TRUE(holder.WaitReady());
        TQLXLogger logger(file);
        logger.Log("  held line ", lkPlain);
        EXPECT_EQ(holder.Join(), 0);

        const auto lines = SplitCrLf(ReadBytes(file));
        const auto reports = SplitCrLf(ReadBytes(ErrorsLog()));
        if (c.written) {
            ASSERT_EQ(lines.size(), 1u);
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

// Every writer's lines, by writer name, in the order they were written.
std::map<std::string, std::vector<int>> LinesByWriter(const std::string& bytes, int& malformed) {
    std::map<std::string, std::vector<int>> byWriter;
    malformed = 0;
    for (const auto& line : SplitCrLf(bytes)) {
        const std::string prefix = " [\xE8\xED\xF4] ";
        const auto dash = line.rfind('-');
        if (line.size() < 23 + prefix.size() || line.compare(23, prefix.size(), prefix) != 0 ||
            dash == std::string::npos) {
            ++malformed;
            continue;
        }
        const std::string writer = line.substr(23 + prefix.size(), dash - 23 - prefix.size());
        byWriter[writer].push_back(std::stoi(line.substr(dash + 1)));
    }
    return byWriter;
}

TEST_F(LogSharingTest, TwoProcessesAndSeveralThreadsShareOneFileWithoutLosingALine) {
    const std::string file = InFolder("shared.log");
    constexpr int kLines = 1500;
    // Two threads share one logger, a third writes through a logger of its own.
    auto writeAll = [&](const std::string& process) {
        TQLXLogger shared(file);
        TQLXLogger own(file);
        auto writer = [&](TQLXLogger& logger, const std::string& name) {
            for (int i = 0; i < kLines; ++i) logger.Log(process + name + "-" + std::to_string(i), lkInfo);
        };
        std::thread a(writer, std::ref(shared), "a");
        std::thread b(writer, std::ref(shared), "b");
        std::thread c(writer, std::ref(own), "c");
        a.join();
        b.join();
        c.join();
    };
    Child child([&](int) { writeAll("child"); });
    writeAll("parent");
    EXPECT_EQ(child.Join(), 0);

    int malformed = 0;
    const auto byWriter = LinesByWriter(ReadBytes(file), malformed);
    EXPECT_EQ(malformed, 0);
    ASSERT_EQ(byWriter.size(), 6u);
    for (const auto& [writer, numbers] : byWriter) {
        ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kLines)) << writer;
        for (int i = 0; i < kLines; ++i) ASSERT_EQ(numbers[i], i) << writer;
    }
    EXPECT_EQ(ReadBytes(ErrorsLog()), "");
}

TEST_F(LogSharingTest, WriterKilledWhileHoldingTheNamedMutexDoesNotBlockTheNext) {
    const std::string file = InFolder("killed.log");
    Child child([&](int ready) {
        TQLXLogger logger(file);
        logger.FFeedWindow = 1;
        // The feed step runs while the line's locks are held: die there.
        logger.FFeedPost = [ready](HWND, std::uint32_t) {
            SignalReady(ready);
            pause();
        };
        logger.Log("child-0", lkInfo);
    });
    ASSERT_TRUE(child.WaitReady());
    kill(child.pid, SIGKILL);
    child.Join();

    TQLXLogger logger(file);
    logger.Log("parent-0", lkInfo);
    int malformed = 0;
    const auto byWriter = LinesByWriter(ReadBytes(file), malformed);
    EXPECT_EQ(malformed, 0);
    EXPECT_EQ(byWriter, (std::map<std::string, std::vector<int>>{{"child", {0}}, {"parent", {0}}}));
}

}  // namespace
