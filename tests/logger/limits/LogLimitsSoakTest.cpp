#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "LimitsTestSupport.h"
#include "logger/detail/LogRotation.h"
#include "platform/datetime/DateTime.h"

namespace {

constexpr std::int64_t kMaxSize = 4096;
constexpr int kMaxFiles = 4;
constexpr auto kWriteFor = std::chrono::seconds(3);
// Lines each writer adds once both have ended their timed phase: few enough to fit in the files
// kept, so that the newest lines of both writers survive however the scheduler treated them.
constexpr int kTailLines = 20;
constexpr int kWriters = 2;

// The padding of line `seq`: its length varies so that a torn or spliced line shows.
std::string Padding(int seq) {
    return std::string(seq % 37, 'x') + ".";
}

// A counter in memory shared with the writer processes.
class SharedCounter {
public:
    SharedCounter()
        : memory_(mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                       -1, 0)) {
        if (memory_ == MAP_FAILED) throw std::runtime_error("mmap failed");
        counter_ = new (memory_) std::atomic<int>(0);
    }
    ~SharedCounter() { munmap(memory_, sizeof(std::atomic<int>)); }
    SharedCounter(const SharedCounter&) = delete;
    SharedCounter& operator=(const SharedCounter&) = delete;
    std::atomic<int>& operator*() const { return *counter_; }

private:
    void* memory_;
    std::atomic<int>* counter_ = nullptr;
};

// Writes numbered lines as `writer` until the time is up, waits (a minute at most) until
// every writer got that far, then writes kTailLines more; returns how many in all.
int WriteLines(const std::string& logName, char writer, bool trimInPlace,
               std::atomic<int>& timedPhasesEnded) {
    TQLXLogger logger(logName);
    logger.FMaxSize = kMaxSize;
    logger.FTrimInPlace = trimInPlace;
    logger.FMaxFiles = kMaxFiles;
    logger.FShowKindTag = false;
    int seq = 0;
    const auto writeLine = [&] {
        logger.Log(std::string("W") + writer + " " + std::to_string(seq) + " " + Padding(seq), lkPlain);
        ++seq;
    };
    const auto deadline = std::chrono::steady_clock::now() + kWriteFor;
    while (std::chrono::steady_clock::now() < deadline) writeLine();
    ++timedPhasesEnded;
    const auto waitLimit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (timedPhasesEnded < kWriters && std::chrono::steady_clock::now() < waitLimit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < kTailLines; ++i) writeLine();
    return seq;
}

// Runs WriteLines in a child process; Join() gives the number of lines it wrote, or -1.
class WriterProcess {
public:
    WriterProcess(const std::string& logName, char writer, bool trimInPlace,
                  std::atomic<int>& timedPhasesEnded) {
        if (pipe(pipe_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            const int count = WriteLines(logName, writer, trimInPlace, timedPhasesEnded);
            _exit(write(pipe_[1], &count, sizeof count) == sizeof count ? 0 : 1);
        }
    }
    ~WriterProcess() {
        close(pipe_[0]);
        close(pipe_[1]);
    }
    int Join() {
        int count = -1, status = -1;
        if (pid_ <= 0 || read(pipe_[0], &count, sizeof count) != sizeof count) count = -1;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        return status == 0 ? count : -1;
    }

private:
    int pipe_[2] = {-1, -1};
    pid_t pid_ = -1;
};

struct ParsedLines {
    std::map<char, std::vector<int>> seqsByWriter;  // in the order of the files, oldest first
    int malformed = 0;
    bool stampsInOrder = true;
};

// Reads lines of the form "<stamp> W<writer> <seq> <padding>" from the files, oldest first.
ParsedLines ParseFiles(const std::vector<std::string>& files) {
    ParsedLines parsed;
    TDateTime previous = 0;
    for (const std::string& file : files) {
        std::string bytes = ReadBytes(file);
        if (!bytes.empty() && bytes[0] == '\n') bytes.erase(0, 1);  // a trim may cut between CR and LF
        for (const std::string& line : SplitCrLf(bytes)) {
            TDateTime stamp = 0;
            int seq = -1;
            const bool stamped =
                line.size() > 27 && TryStrToDateTime(line.substr(0, 23), stamp, LogFormatSettings);
            if (stamped && line.compare(23, 2, " W") == 0 && line[26] == ' ')
                seq = std::atoi(line.c_str() + 27);
            if (seq < 0 || line.substr(27) != std::to_string(seq) + " " + Padding(seq)) {
                ++parsed.malformed;
                continue;
            }
            parsed.stampsInOrder = parsed.stampsInOrder && stamp >= previous;
            previous = stamp;
            parsed.seqsByWriter[line[25]].push_back(seq);
        }
    }
    return parsed;
}

// Every writer's surviving lines are whole, unique and the newest it wrote, without a gap.
void ExpectNewestLinesOfEachWriter(const ParsedLines& parsed, const std::map<char, int>& written) {
    EXPECT_EQ(parsed.malformed, 0);
    EXPECT_TRUE(parsed.stampsInOrder);
    for (const auto& [writer, count] : written) {
        SCOPED_TRACE(std::string("writer ") + writer);
        EXPECT_GT(count, 100);
        const auto found = parsed.seqsByWriter.find(writer);
        if (found == parsed.seqsByWriter.end()) continue;  // all of its lines were trimmed away
        const std::vector<int>& seqs = found->second;
        for (std::size_t i = 0; i < seqs.size(); ++i) ASSERT_EQ(seqs[i], count - int(seqs.size()) + int(i));
    }
}

class LogLimitsSoakTest : public LoggerUnitTest {
protected:
    void ExpectNoReports() {
        const std::string reports = ReadBytes(ErrorsLog());
        EXPECT_TRUE(reports.empty()) << reports.substr(0, 1000);
    }
    std::map<char, int> RunTwoWriters(const std::string& logName, bool trimInPlace) {
        SharedCounter timedPhasesEnded;
        WriterProcess a(logName, 'A', trimInPlace, *timedPhasesEnded);
        WriterProcess b(logName, 'B', trimInPlace, *timedPhasesEnded);
        return {{'A', a.Join()}, {'B', b.Join()}};
    }
};

TEST_F(LogLimitsSoakTest, TwoProcessesTrimmingInPlaceKeepWholeNewestLines) {
    const std::string logName = InFolder("soak-trim.log");
    const auto written = RunTwoWriters(logName, true);
    ExpectNewestLinesOfEachWriter(ParseFiles({logName}), written);
    EXPECT_LE(ReadBytes(logName).size(), static_cast<std::size_t>(kMaxSize + kMaxSize / 3 + 100));
    ExpectNoReports();
}

TEST_F(LogLimitsSoakTest, TwoProcessesRotatingLoseOnlyTheDeletedOldestFiles) {
    const std::string logName = InFolder("soak-rotate.log");
    const auto written = RunTwoWriters(logName, false);
    std::vector<std::string> files;
    for (const detail::TNumberedLogFile& numbered : detail::FindNumberedLogFiles(logName))
        files.insert(files.begin(), numbered.Name);
    files.push_back(logName);
    EXPECT_EQ(files.size(), static_cast<std::size_t>(kMaxFiles + 2));
    const ParsedLines parsed = ParseFiles(files);
    ExpectNewestLinesOfEachWriter(parsed, written);
    EXPECT_EQ(parsed.seqsByWriter.size(), 2u);  // the newest lines of both are in the newest files
    ExpectNoReports();
}

}  // namespace
