#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "logger/QLXLogger.h"
#include "platform/text/Cp1251.h"
#include "tests/logger/support/LogTestSupport.h"

// What the tests of a log whose named mutex another process keeps share: the holder, the fixture
// with a short LogMutexTimeout, and readers of the log and of the errors writer's reports.

using TStallClock = std::chrono::steady_clock;

// Short, so that the tests are quick; the default is 5000.
inline constexpr std::int32_t kStallTimeout = 1000;

inline long long MsSince(TStallClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(TStallClock::now() - start).count();
}

// A process that wrote "holder-0" to the log and was stopped while it held the line's locks, the
// named mutex among them.
class TStalledHolder {
public:
    virtual ~TStalledHolder() = default;
    // Whether it holds the mutex and is stopped.
    virtual bool Stalled() const = 0;
    // Lets it go on (so that a hanging Log cannot hang a test).
    virtual void Continue() = 0;
    // Lets it finish its line and end; its exit status.
    virtual int Finish() = 0;
};

class LogMutexStallTest : public LoggerUnitTest {
protected:
    void SetUp() override {
        LoggerUnitTest::SetUp();
        oldTimeout_ = LogMutexTimeout;
        LogMutexTimeout = kStallTimeout;
    }
    void TearDown() override {
        LogMutexTimeout = oldTimeout_;
        LoggerUnitTest::TearDown();
    }
    // Logs a line; when the call has not returned within a minute, continues the holder (so that
    // a hanging Log cannot hang the test) and fails. The milliseconds the call took.
    static long long TimedLog(TQLXLogger& logger, const std::string& text, TStalledHolder& holder) {
        const auto start = TStallClock::now();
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
    static std::string StallReport(const std::string& file) {
        return Utf8ToCp1251(" Мьютекс лога \"" + file + "\" занят другим процессом дольше " +
                            std::to_string(kStallTimeout) +
                            " мс: строки дописываются без него, без ограничения размера и срока, пока он "
                            "не освободится");
    }

private:
    std::int32_t oldTimeout_ = 0;
};

// The messages of a log's info lines, in the order of the file; a line that is not whole shows as it
// is, after "malformed: ".
inline std::vector<std::string> LogMessages(const std::string& bytes) {
    std::vector<std::string> messages;
    const std::string tag = " [\xE8\xED\xF4] ";
    for (const auto& line : SplitCrLf(bytes)) {
        messages.push_back(line.size() > 23 + tag.size() && line.compare(23, tag.size(), tag) == 0
                               ? line.substr(23 + tag.size())
                               : "malformed: " + line);
    }
    return messages;
}
