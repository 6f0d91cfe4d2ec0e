#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LimitsTestSupport.h"
#include "logger/detail/LogRotation.h"
#include "platform/datetime/DateTime.h"
#include "platform/files/FileSystem.h"
#include "tests/support/system/TestChild.h"

namespace {

constexpr std::int64_t kMaxSize = 4096;
constexpr int kMaxFiles = 4;
constexpr auto kWriteFor = std::chrono::seconds(3);
// Lines each writer adds once both have ended their timed phase: few enough to fit in the files
// kept, so that the newest lines of both writers survive however the scheduler treated them.
constexpr int kTailLines = 20;
constexpr int kWriters = 2;
// Lines each writer adds at least in its timed phase, however slow the machine (Wine under load
// writes far fewer lines in kWriteFor than Linux): with at least 32 bytes a line, together they
// fill more than the files kept, so the oldest are deleted.
constexpr int kMinLines = (kMaxFiles + 3) * kMaxSize / kWriters / 32;

// The padding of line `seq`: its length varies so that a torn or spliced line shows.
std::string Padding(int seq) {
    return std::string(seq % 37, 'x') + ".";
}

// The file by which a writer tells the others that its timed phase has ended.
std::string PhaseEndedMark(const std::string& logName, char writer) {
    return logName + ".ended-" + writer;
}

// Writes numbered lines as `writer` until the time is up and kMinLines are written, waits (a minute at most)
// until every writer got that far, then writes kTailLines more; returns how many in all.
int WriteLines(const std::string& logName, char writer, bool trimInPlace) {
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
    while (std::chrono::steady_clock::now() < deadline || seq < kMinLines) writeLine();
    WriteBytes(PhaseEndedMark(logName, writer), "");
    const auto allEnded = [&] {
        for (char other = 'A'; other < 'A' + kWriters; ++other)
            if (!FileExists(PhaseEndedMark(logName, other))) return false;
        return true;
    };
    const auto waitLimit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!allEnded() && std::chrono::steady_clock::now() < waitLimit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < kTailLines; ++i) writeLine();
    return seq;
}

// Runs WriteLines for the log of the first argument as the writer of the second, trimming in place
// when the third is "1"; reports the number of lines it wrote.
TEST_CHILD_ROLE(SoakWriter) {
    const TQLXLoggerUnit unit;
    ReportToParent(
        std::to_string(WriteLines(arguments.at(0), arguments.at(1).at(0), arguments.at(2) == "1")));
    return 0;
}

// The number of lines a writer reported, or -1 when it failed.
int LinesWritten(TTestChild& writer) {
    const std::optional<std::string> count = writer.ReadLine();
    return writer.Join() == 0 && count ? std::stoi(*count) : -1;
}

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
        const std::string inPlace = trimInPlace ? "1" : "0";
        TTestChild a("SoakWriter", {logName, "A", inPlace});
        TTestChild b("SoakWriter", {logName, "B", inPlace});
        return {{'A', LinesWritten(a)}, {'B', LinesWritten(b)}};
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
