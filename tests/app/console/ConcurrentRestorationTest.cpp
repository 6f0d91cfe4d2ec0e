// Two console programs on one station database: two restorations started together restore the
// missing rows once; a restoration waiting at its question makes another one give way with
// status 5, alone or in a list, and lets a check, or a restore that cannot save, run beside it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "tests/app/console/ConsoleProgram.h"
#include "tests/app/run/StationCases.h"

using namespace std::chrono_literals;

namespace {

constexpr int kDone = 0, kNotSaved = 3, kBusy = 5;
constexpr const char* kBusyText = "Базу данных уже восстанавливает другая программа (";

class TNumberingStation : public TStationTestDatabase {
public:
    TNumberingStation() : TStationTestDatabase(TTestSchema::Station, "console-turn") {
        Execute(std::string(kStation) + NumberingCase());
    }
    // The command line for this database, its server spelled `host`.
    std::vector<std::string> At(const std::string& host, std::vector<std::string> arguments) const {
        arguments.insert(arguments.end(), {"--host", host, "--port", Port(), FilePath()});
        return arguments;
    }
};

// The database holds what one run restores, once.
void ExpectRestoredOnce(const TStationTestDatabase& db) {
    EXPECT_EQ(db.Query(kRestoredRows), kNumbered);
    EXPECT_TRUE(
        db.Query("SELECT TU_ID, TD_TURECID FROM TIDELOG GROUP BY TU_ID, TD_TURECID HAVING COUNT(*) > 1")
            .empty());
}

}  // namespace

TEST(ConcurrentRestorationTest, TwoRestorationsStartedTogetherRestoreTheRowsOnce) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const TNumberingStation db;
        TConsoleProgram byAddress, byName;
        for (TConsoleProgram* program : {&byAddress, &byName})
            program->SetEnvironment("ISC_PASSWORD", db.Password());
        int statusByAddress = -1, statusByName = -1;
        {
            std::jthread first([&] {
                statusByAddress = byAddress.Run(db.At("127.0.0.1", {"restore", "--yes"}));
            });
            std::jthread second([&] { statusByName = byName.Run(db.At("localhost", {"restore", "--yes"})); });
        }
        // One saves; the other gives way, or comes after it and finds nothing left.
        for (const TConsoleProgram* program : {&byAddress, &byName}) {
            const int status = program == &byAddress ? statusByAddress : statusByName;
            EXPECT_TRUE(status == kDone || status == kBusy) << status << "\n" << program->Err();
            if (status == kBusy) {
                EXPECT_NE(program->Err().find(kBusyText), std::string::npos) << program->Err();
            }
        }
        EXPECT_TRUE(statusByAddress == kDone || statusByName == kDone);
        ExpectRestoredOnce(db);
    }
}

TEST(ConcurrentRestorationTest, ARestorationAtItsQuestionMakesAnotherGiveWayAndLetsACheckRun) {
    const TNumberingStation db;
    TConsoleProgram held;
    held.SetEnvironment("ISC_PASSWORD", db.Password());
    held.StartOnTerminal(db.At("127.0.0.1", {"restore"}));
    ASSERT_TRUE(held.WaitForText("Сохранить? [y/N]", 120s)) << held.Screen();

    TConsoleProgram other;
    other.SetEnvironment("ISC_PASSWORD", db.Password());
    EXPECT_EQ(other.Run(db.At("localhost", {"restore", "--yes"})), kBusy) << other.Out() << other.Err();
    EXPECT_EQ(other.Err().rfind(std::string("raruduz: ") + kBusyText, 0), 0u) << other.Err();
    EXPECT_NE(other.Err().find("программа raruduz, процесс " + std::to_string(held.Pid()) + ", работает с "),
              std::string::npos)
        << other.Err();
    EXPECT_EQ(other.Out().find("Найдено записей"), std::string::npos) << other.Out();

    const auto list = other.Folder() / "stations.txt";
    std::ofstream(list) << "localhost/" << db.Port() << ":" << db.FilePath() << "\n";
    // A station that gave way did nothing: the previous report stays as it was.
    const auto report = other.Folder() / "restored.csv";
    std::ofstream(report) << "previous";
    EXPECT_EQ(
        other.Run({"restore", "--yes", "--quiet", "--stations", list.string(), "--report", report.string()}),
        kBusy)
        << other.Err();
    EXPECT_NE(other.Out().find(kBusyText), std::string::npos) << other.Out();
    std::ifstream reportFile(report);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reportFile), {}), "previous");

    // Neither a check nor a restoration that cannot be confirmed saves anything: neither waits.
    for (const char* command : {"check", "restore"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(other.Run(db.At("localhost", {command})), kNotSaved) << other.Err();
        EXPECT_NE(other.Out().find("Найдено записей: 8"), std::string::npos) << other.Out();
    }

    held.Type("y\n");
    EXPECT_EQ(held.WaitExit(60s), kDone) << held.Screen();
    ExpectRestoredOnce(db);
}
