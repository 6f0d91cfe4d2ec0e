// The console program against the test server: the rows it lists, what it saves and when, Ctrl+C,
// the report, many stations, and where the password never shows.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "tests/app/console/ConsoleProgram.h"
#include "tests/app/console/ConsoleStations.h"
#include "tests/app/run/StationCases.h"

using namespace std::chrono_literals;

namespace {

constexpr int kDone = 0, kFailure = 1, kNotSaved = 3, kInterrupted = 130;

// Controller 1 with `count` events a minute apart and no records: every event is restored.
std::string ManyMissingEvents(int count) {
    return "SET TERM ^ ;\n"
           "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < " +
           std::to_string(count) +
           ") DO BEGIN INSERT INTO AZSEVENTS (TU_ID, EV_MSGNUM, EV_TIME, EV_PARAM1, EV_OPNUM, EV_CARNUM) "
           "VALUES (1, 518, DATEADD(:i MINUTE TO TIMESTAMP '2024-01-01 00:00:00'), 123, 1001, NULL); i = i + "
           "1; "
           "END END^\nSET TERM ; ^\n";
}

// The controller and record number of each row of a CSV report, after `skip` leading columns.
TTextRows ReportedRecords(const std::filesystem::path& report, std::size_t skip = 0) {
    TTextRows records;
    const auto lines = Split(ReadFile(report), "\r\n");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto fields = Split(lines[i], ",");
        records.push_back({fields.at(skip), fields.at(skip + 1)});
    }
    return records;
}

// The controller and record number of the restored rows in the database.
TTextRows RestoredRecords(const TStationTestDatabase& db) {
    TTextRows records;
    for (const auto& row : db.Query(kRestoredRows)) records.push_back({row[0], row[1]});
    return records;
}

class ConsoleRunTest : public ::testing::Test {
protected:
    ConsoleRunTest() { P.SetEnvironment("ISC_PASSWORD", Db.Password()); }

    std::vector<std::string> At(const TStationTestDatabase& db, std::vector<std::string> arguments) const {
        arguments.insert(arguments.end(), {"--host", db.Host(), "--port", db.Port(), db.FilePath()});
        return arguments;
    }

    TNumberingStation Db;
    TConsoleProgram P;
};

}  // namespace

TEST_F(ConsoleRunTest, CheckListsTheRowsARestoreSavesAndASecondRestoreFindsNone) {
    const auto checked = P.Folder() / "check.csv";
    ASSERT_EQ(P.Run(At(Db, {"check", "--report", checked.string()})), kNotSaved) << P.Err();
    EXPECT_TRUE(Db.Query(kRestoredRows).empty()) << "check saved rows";
    EXPECT_NE(P.Out().find("Найдено записей: 8"), std::string::npos) << P.Out();
    EXPECT_EQ(ReadFile(checked).rfind("Контроллер,Запись,Время,Оператор,Авто,Литры,Отказ сервера\r\n", 0),
              0u);

    const auto restored = P.Folder() / "restore.csv";
    ASSERT_EQ(P.Run(At(Db, {"restore", "--yes", "--report", restored.string()})), kDone) << P.Err();
    EXPECT_EQ(RestoredRecords(Db), ReportedRecords(checked));
    EXPECT_EQ(ReportedRecords(restored), ReportedRecords(checked));
    EXPECT_EQ(Db.Query(kRestoredRows), kNumbered);

    ASSERT_EQ(P.Run(At(Db, {"restore", "--yes"})), kDone) << P.Err();
    EXPECT_NE(P.Out().find("База данных в порядке!"), std::string::npos) << P.Out();
    EXPECT_EQ(Db.Query(kRestoredRows), kNumbered);
    EXPECT_NE(P.LogText().find("Данные сохранены в базе данных"), std::string::npos);
}

TEST_F(ConsoleRunTest, WithoutATerminalNothingIsSavedWithoutYes) {
    EXPECT_EQ(P.Run(At(Db, {"restore"})), kNotSaved) << P.Err();
    EXPECT_NE(P.Out().find("Найдено записей: 8"), std::string::npos) << P.Out();
    EXPECT_TRUE(Db.Query(kRestoredRows).empty());
}

TEST_F(ConsoleRunTest, OnATerminalTheAnswerDecides) {
    struct TCase {
        const char* answer;
        int status;
        bool saved;
    };
    for (const TCase& c :
         {TCase{"\n", kNotSaved, false}, TCase{"n\n", kNotSaved, false}, TCase{"y\n", kDone, true}}) {
        SCOPED_TRACE(c.answer);
        TConsoleProgram terminal;
        terminal.SetEnvironment("ISC_PASSWORD", Db.Password());
        terminal.StartOnTerminal(At(Db, {"restore"}));
        ASSERT_TRUE(
            terminal.WaitForText("Будет вставлено 8 записей в таблицу отливов. Сохранить? [y/N]", 120s))
            << terminal.Screen();
        terminal.Type(c.answer);
        EXPECT_EQ(terminal.WaitExit(60s), c.status) << terminal.Screen();
        EXPECT_EQ(!Db.Query(kRestoredRows).empty(), c.saved);
    }
}

TEST_F(ConsoleRunTest, CtrlCInTheScanLeavesTheDatabaseUnchangedAndThePasswordShowsNowhere) {
    TStationTestDatabase big(TTestSchema::Station, "console-big");
    big.Execute(std::string(kStation) + ManyMissingEvents(5000));
    P.StartOnTerminal(At(big, {"restore", "--yes"}));
    ASSERT_TRUE(P.WaitForText("Проверено записей", 120s)) << P.Screen();
    const std::string commandLine = ReadFile("/proc/" + std::to_string(P.Pid()) + "/cmdline");
    EXPECT_FALSE(commandLine.empty());
    EXPECT_EQ(commandLine.find(big.Password()), std::string::npos);
    P.Type("\x03");
    EXPECT_EQ(P.WaitExit(60s), kInterrupted) << P.Screen();
    EXPECT_NE(P.Screen().find("Прервано пользователем!"), std::string::npos) << P.Screen();
    EXPECT_EQ(big.Query("SELECT COUNT(*) FROM TIDELOG"), Rows({{"0"}}));
    const std::string log = P.LogText();
    EXPECT_NE(log.find("Запись добавлена"), std::string::npos) << "the run was not in its scan";
    EXPECT_EQ(log.find(big.Password()), std::string::npos);
    EXPECT_EQ(P.Screen().find(big.Password()), std::string::npos);
}

TEST_F(ConsoleRunTest, APasswordAskedOnTheTerminalIsNotEchoed) {
    TConsoleProgram asking;  // without ISC_PASSWORD
    asking.StartOnTerminal(At(Db, {"check", "--ask-password"}));
    ASSERT_TRUE(asking.WaitForText("Пароль БД: ", 60s)) << asking.Screen();
    asking.Type(Db.Password() + "\n");
    EXPECT_EQ(asking.WaitExit(120s), kNotSaved) << asking.Screen();
    EXPECT_NE(asking.Screen().find("Найдено записей: 8"), std::string::npos) << asking.Screen();
    EXPECT_EQ(asking.Screen().find(Db.Password()), std::string::npos);
    EXPECT_EQ(asking.LogText().find(Db.Password()), std::string::npos);
}

TEST_F(ConsoleRunTest, StationsAreRestoredAsideAnUnreachableOneWhichEndsWithFailure) {
    const TNumberingStation second;
    const std::string unreachable = Db.Host() + "/1:" + Db.FilePath();
    const auto list = P.Folder() / "stations.txt";
    std::ofstream(list) << "# three stations\n"
                        << Db.Name() << "\n\n"
                        << unreachable << "\n"
                        << second.Name() << "\n";
    const auto report = P.Folder() / "stations.csv";
    EXPECT_EQ(P.Run({"restore", "--yes", "--quiet", "--stations", list.string(), "--jobs", "2", "--report",
                     report.string()}),
              kFailure)
        << P.Err();
    EXPECT_EQ(Db.Query(kRestoredRows), kNumbered);
    EXPECT_EQ(second.Query(kRestoredRows), kNumbered);
    const auto summary = Split(P.Out(), "\n");
    ASSERT_EQ(summary.size(), 4u) << P.Out();
    EXPECT_NE(summary[0].find("Станция"), std::string::npos);
    EXPECT_NE(P.Out().find(unreachable), std::string::npos);
    EXPECT_NE(P.Out().find("ошибка"), std::string::npos);
    EXPECT_EQ(ReportedRecords(report, 1).size(), 2 * kNumbered.size());
    // Each station's lines carry the station, so that lines written at the same time part.
    const std::string log = P.LogText();
    for (const std::string& name : {Db.Name(), second.Name()})
        EXPECT_NE(log.find(" " + name + " Запись добавлена"), std::string::npos) << name << "\n" << log;
    EXPECT_TRUE(P.Err().empty()) << "--quiet printed progress: " << P.Err();
}

TEST_F(ConsoleRunTest, UsageErrorsEndWithTwoAndTouchNothing) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                      {"frob"},
                                                      {"check", "--password", "x"},
                                                      {"check", "--jobs", "0"},
                                                      {"restore", "--stations", "list.txt"},
                                                      {"check", "--stations", "list.txt", "a.fdb"},
                                                      {"check", "--stations", "list.txt", "--host", "h"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        EXPECT_EQ(P.Run(arguments), 2) << P.Out() << P.Err();
        EXPECT_FALSE(P.Err().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(P.Folder() / "RaruduzUZ.log"));
    EXPECT_EQ(P.Run({"--version"}), kDone);
    EXPECT_EQ(P.Out().rfind("raruduz ", 0), 0u) << P.Out();
}
