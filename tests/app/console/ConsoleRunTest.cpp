// The console program against the test server: the rows it lists, what it saves and when, Ctrl+C,
// the report, many stations, and where the password never shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/app/console/ConsoleCases.h"
#include "tests/app/console/ConsoleProgram.h"

using namespace std::chrono_literals;

namespace {

constexpr int kDone = 0, kFailure = 1, kNotSaved = 3, kInterrupted = 130;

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
    EXPECT_EQ(LastLine(P.Out()), "Изменения не сохранены") << P.Out();
    EXPECT_EQ(ReadFile(checked).rfind("\xEF\xBB\xBFКонтроллер;Запись;Время;Оператор;Авто;Литры;Итог\r\n", 0),
              0u);

    const auto restored = P.Folder() / "restore.csv";
    ASSERT_EQ(P.Run(At(Db, {"restore", "--yes", "--report", restored.string()})), kDone) << P.Err();
    EXPECT_EQ(LastLine(P.Out()), "Сохранено записей: 8") << P.Out();
    EXPECT_EQ(RestoredRecords(Db), ReportedRecords(checked));
    for (const auto& [report, result] :
         {std::pair{checked, "не сохранена"}, std::pair{restored, "сохранена"}}) {
        for (const auto& cells : ReportedCells(report)) EXPECT_EQ(cells.back(), result) << ReadFile(report);
    }
    EXPECT_EQ(ReportedRecords(restored), ReportedRecords(checked));
    EXPECT_EQ(Db.Query(kRestoredRows), kNumbered);

    ASSERT_EQ(P.Run(At(Db, {"restore", "--yes"})), kDone) << P.Err();
    EXPECT_EQ(LastLine(P.Out()), "База данных в порядке!") << P.Out();
    EXPECT_EQ(Db.Query(kRestoredRows), kNumbered);
    EXPECT_NE(P.LogText().find("Данные сохранены в базе данных"), std::string::npos);
}

TEST_F(ConsoleRunTest, WithoutATerminalNothingIsSavedWithoutYes) {
    EXPECT_EQ(P.Run(At(Db, {"restore"})), kNotSaved) << P.Err();
    EXPECT_NE(P.Out().find("Найдено записей: 8"), std::string::npos) << P.Out();
    EXPECT_EQ(LastLine(P.Out()), "Изменения не сохранены") << P.Out();
    EXPECT_TRUE(Db.Query(kRestoredRows).empty());
}

TEST_F(ConsoleRunTest, OnATerminalTheAnswerDecides) {
    struct TCase {
        const char* answer;
        int status;
        bool saved;
        const char* lastLine;
    };
    for (const TCase& c : {TCase{"\n", kNotSaved, false, "Изменения не сохранены"},
                           TCase{"n\n", kNotSaved, false, "Изменения не сохранены"},
                           TCase{"y\n", kDone, true, "Сохранено записей: 8"}}) {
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
        EXPECT_EQ(LastLine(terminal.Screen()), c.lastLine) << terminal.Screen();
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

TEST_F(ConsoleRunTest, WithoutATerminalEveryStepIsALineAndNoTimeRemainingIsGuessedAtFirst) {
    TStationTestDatabase big(TTestSchema::Station, "console-steps");
    big.Execute(std::string(kStation) + ManyMissingEvents(3000));
    ASSERT_EQ(P.Run(At(big, {"check"})), kNotSaved) << P.Err();
    const std::vector<std::string> lines = Split(P.Err(), "\n");
    std::vector<std::string> steps;
    for (const std::string& line : lines) {
        for (const char* step : {"1) ", "2) ", "3) ", "4) "}) {
            if (line.rfind(step, 0) == 0 && (steps.empty() || steps.back() != step)) steps.push_back(step);
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"1) ", "2) ", "3) ", "4) "})) << P.Err();
    const auto firstCount = std::find_if(lines.begin(), lines.end(),
                                         [](const std::string& line) { return line.rfind("3) ", 0) == 0; });
    ASSERT_NE(firstCount, lines.end()) << P.Err();
    EXPECT_EQ(*firstCount, "3) Проверено записей 1 из 3000");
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
    ASSERT_EQ(summary.size(), 5u) << P.Out();
    EXPECT_EQ(summary.back(), "Сохранено записей: 16");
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
                                                      {"check", "--jobs", "abc"},
                                                      {"restore", "--yes=no"},
                                                      {"restore", "--stations", "list.txt"},
                                                      {"check", "--stations", "list.txt", "a.fdb"},
                                                      {"check", "--stations", "list.txt", "--host", "h"},
                                                      {"check", "--port", "abc"},
                                                      {"check", "--port", "0"},
                                                      {"restore", "--yes", "--port", "65536"},
                                                      {"check", "--port", "3050x"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        EXPECT_EQ(P.Run(arguments), 2) << P.Out() << P.Err();
        EXPECT_FALSE(P.Err().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(P.Folder() / "RaruduzUZ.log"));
    EXPECT_EQ(P.Run({"check", "--port", "abc"}), 2);
    EXPECT_EQ(P.Err(),
              "raruduz: Порт (--port) должен быть числом от 1 до 65535, а не \"abc\"\n"
              "Подробнее: raruduz --help\n");
    // The help names every exit status and the comment rule of a station list.
    EXPECT_EQ(P.Run({"--help"}), kDone);
    for (const char* text : {"Коды выхода:", "\n  0 ", "\n  1 ", "\n  2 ", "\n  3 ", "\n  4 ", "\n  5 ",
                             "\n  129, 130, 143 ", "Строка, которая начинается с #, -\nкомментарий"})
        EXPECT_NE(P.Out().find(text), std::string::npos) << text << "\n" << P.Out();
    EXPECT_EQ(P.Run({"--version"}), kDone);
    EXPECT_EQ(P.Out().rfind("raruduz ", 0), 0u) << P.Out();
}
