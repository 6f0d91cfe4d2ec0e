// The console under signals and without readers: SIGINT, SIGTERM and SIGHUP while the server works
// on a station's select end the run at once with the signal's status, roll back what is open,
// start no further station and still write the summary and the report; a signal during the
// commit waits for its outcome; output to a pipe nobody reads is lost, not fatal.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>

#include "app/run/RunEndLog.h"
#include "tests/app/console/ConsoleCases.h"
#include "tests/app/console/ConsoleProgram.h"
#include "tests/app/run/LongStations.h"

using namespace std::chrono_literals;

namespace {

constexpr int kDone = 0, kNotSaved = 3;

std::string Password() {
    return TFbServerSettings::FromEnvironment().password;
}

std::vector<std::string> At(const TStationTestDatabase& db, std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--host", db.Host(), "--port", db.Port(), db.FilePath()});
    return arguments;
}

// The line of `text` that names `name`; empty when none does.
std::string LineNaming(const std::string& text, const std::string& name) {
    for (const std::string& line : Split(text, "\n"))
        if (line.find(name) != std::string::npos) return line;
    return {};
}

// A station whose select takes some twenty seconds of the server's work.
class TSlowStation : public TStationTestDatabase {
public:
    TSlowStation() : TStationTestDatabase(TTestSchema::Station, "console-slow") {
        Execute(SlowSelectStation(20));
    }
    std::string Name() const { return Host() + "/" + Port() + ":" + FilePath(); }
};

struct TSignalCase {
    int Signal;
    int Status;
    const char* Reason;  // in the message that tells what ended the run
};
constexpr TSignalCase kSignalCases[] = {
    {SIGINT, 130, "Прервано пользователем!"},
    {SIGTERM, 143, "(SIGTERM)"},
    {SIGHUP, 129, "(SIGHUP)"},
};

}  // namespace

TEST(ConsoleSignalTest, ASignalInAListEndsItWithTheSignalsStatusTheSummaryAndTheReport) {
    for (const TSignalCase& c : kSignalCases) {
        SCOPED_TRACE(c.Reason);
        const TNumberingStation first;
        const TSlowStation slow;
        const TNumberingStation last;
        TConsoleProgram p;
        p.SetEnvironment("ISC_PASSWORD", Password());
        const auto list = p.Folder() / "stations.txt";
        std::ofstream(list) << first.Name() << "\n" << slow.Name() << "\n" << last.Name() << "\n";
        const auto report = p.Folder() / "stations.csv";
        p.Start({"restore", "--yes", "--quiet", "--jobs", "1", "--stations", list.string(), "--report",
                 report.string()});
        ASSERT_TRUE(WaitUntilTheSelectRuns(slow));
        p.Signal(c.Signal);
        ASSERT_EQ(p.WaitExit(60s), c.Status) << p.Out() << p.Err();

        // The first station had committed: it stays saved. The open one rolled back; the last one
        // was never started.
        EXPECT_EQ(first.Query(kRestoredRows), kNumbered);
        EXPECT_EQ(slow.Query("SELECT COUNT(*) FROM TIDELOG"), Rows({{"0"}}));
        EXPECT_TRUE(last.Query(kRestoredRows).empty());
        EXPECT_EQ(p.LogText().find(last.Name()), std::string::npos) << "the last station was started";

        EXPECT_NE(LineNaming(p.Out(), first.Name()).find("сохранено"), std::string::npos) << p.Out();
        EXPECT_NE(LineNaming(p.Out(), slow.Name()).find("прервано"), std::string::npos) << p.Out();
        EXPECT_NE(LineNaming(p.Out(), last.Name()).find("не начато"), std::string::npos) << p.Out();
        EXPECT_NE(p.Out().find(c.Reason), std::string::npos) << p.Out();
        EXPECT_NE(p.Out().find("До прерывания сохранены станции: " + first.Name()), std::string::npos)
            << p.Out();

        // The report is whole: its header and the eight rows of the first station.
        std::vector<std::string> lines = Split(ReadFile(report), "\n");
        ASSERT_EQ(lines.size(), 1 + kNumbered.size()) << ReadFile(report);
        EXPECT_TRUE(std::all_of(lines.begin() + 1, lines.end(), [&](const std::string& line) {
            return line.find(first.Name()) != std::string::npos;
        })) << ReadFile(report);
    }
}

TEST(ConsoleSignalTest, SigtermInTheSelectOfOneStationEndsItWith143AndSaysSo) {
    const TSlowStation slow;
    TConsoleProgram p;
    p.SetEnvironment("ISC_PASSWORD", Password());
    p.Start(At(slow, {"restore", "--yes"}));
    ASSERT_TRUE(WaitUntilTheSelectRuns(slow));
    p.Signal(SIGTERM);
    EXPECT_EQ(p.WaitExit(60s), 143) << p.Err();
    EXPECT_NE(p.Err().find("raruduz: Прервано: получен сигнал завершения (SIGTERM)"), std::string::npos)
        << p.Err();
    EXPECT_EQ(slow.Query("SELECT COUNT(*) FROM TIDELOG"), Rows({{"0"}}));
    // The log names the signal, says that nothing of the run was saved, then the program's exit.
    const std::string log = p.LogText();
    const std::string end = std::string(" Прервано: получен сигнал завершения (SIGTERM)\r\n");
    const std::size_t cancel = log.find(end);
    ASSERT_NE(cancel, std::string::npos) << log;
    const std::size_t notSaved = log.find(std::string(" ") + kAddedRowsNotSaved + "\r\n", cancel);
    ASSERT_NE(notSaved, std::string::npos) << log;
    EXPECT_LT(notSaved, log.find("Выход из программы", cancel));
}

TEST(ConsoleSignalTest, ADroppedTerminalEndsTheRunWith129) {
    const TSlowStation slow;
    TConsoleProgram p;
    p.SetEnvironment("ISC_PASSWORD", Password());
    p.StartOnTerminal(At(slow, {"restore", "--yes"}));
    ASSERT_TRUE(WaitUntilTheSelectRuns(slow));
    p.HangUp();
    EXPECT_EQ(p.WaitExit(60s), 129);
    EXPECT_EQ(slow.Query("SELECT COUNT(*) FROM TIDELOG"), Rows({{"0"}}));
    EXPECT_NE(p.LogText().find("Выход из программы"), std::string::npos);
}

TEST(ConsoleSignalTest, SigtermDuringTheCommitWaitsForItAndTheStatusSaysWhatWasSaved) {
    const TNumberingStation station;
    station.Execute(kSlowCommit);
    TConsoleProgram p;
    p.SetEnvironment("ISC_PASSWORD", Password());
    p.Start(At(station, {"restore", "--yes", "--quiet"}));
    ASSERT_TRUE(WaitUntilTheCommitRuns(station));
    p.Signal(SIGTERM);
    EXPECT_EQ(p.WaitExit(120s), kDone) << p.Err();
    EXPECT_EQ(station.Query(kRestoredRows), kNumbered);
    EXPECT_NE(p.LogText().find("Данные сохранены в базе данных"), std::string::npos);
}

TEST(ConsoleSignalTest, ASignalAtTheQuestionSavesNothingAndEndsWithItsStatus) {
    for (const TSignalCase& c : kSignalCases) {
        SCOPED_TRACE(c.Reason);
        const TNumberingStation station;
        TConsoleProgram p;
        p.SetEnvironment("ISC_PASSWORD", Password());
        p.StartOnTerminal(At(station, {"restore"}));
        ASSERT_TRUE(p.WaitForText("Сохранить? [y/N]", 120s)) << p.Screen();
        p.Signal(c.Signal);
        EXPECT_EQ(p.WaitExit(60s), c.Status) << p.Screen();
        EXPECT_TRUE(station.Query(kRestoredRows).empty());
    }
}

TEST(ConsoleSignalTest, OutputNobodyReadsIsLostAndTheRunStillEndsAsTheDatabaseSays) {
    struct TCase {
        std::vector<std::string> Command;
        TClosedStreams Closed;
        int Status;
        bool Saved;
    };
    for (const TCase& c : {TCase{{"check"}, {true, false}, kNotSaved, false},
                           TCase{{"restore", "--yes"}, {true, true}, kDone, true}}) {
        SCOPED_TRACE(c.Command.front());
        const TNumberingStation station;
        TConsoleProgram p;
        p.SetEnvironment("ISC_PASSWORD", Password());
        p.Start(At(station, c.Command), c.Closed);
        EXPECT_EQ(p.WaitExit(120s), c.Status) << p.Err();
        EXPECT_EQ(station.Query(kRestoredRows), c.Saved ? kNumbered : TTextRows{});
        EXPECT_NE(p.LogText().find("Выход из программы"), std::string::npos);
    }
}
