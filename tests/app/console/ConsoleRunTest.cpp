// The console program against the test server: the rows it lists, what it saves and when, Ctrl+C,
// the report, many stations, and where the password never shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/run/RunEndLog.h"
#include "tests/app/console/ConsoleCases.h"
#include "tests/app/console/ConsoleProgram.h"

using namespace std::chrono_literals;

namespace {

// 3 means that rows were found but not saved, and 4 that the server refused at least one. 130 is
// the shell's convention of 128 plus SIGINT (2).
constexpr int kDone = 0, kFailure = 1, kNotSaved = 3, kRefused = 4, kInterrupted = 130;

// The controller and record number of the restored rows in the database.
TTextRows RestoredRecords(const TStationTestDatabase& db) {
    // Keeps the order of the query and only its first two columns, the form in which
    // ReportedRecords gives the rows of a report, so the two can be compared directly.
    TTextRows records;
    for (const auto& row : db.Query(kRestoredRows)) records.push_back({row[0], row[1]});
    return records;
}

// The password goes through the environment of P alone: a test that makes another TConsoleProgram
// must set it there too, or leave it out on purpose. Db is declared first because the constructor
// reads it for P.
class ConsoleRunTest : public ::testing::Test {
protected:
    ConsoleRunTest() { P.SetEnvironment("ISC_PASSWORD", Db.Password()); }

    // Appends where the database is, with its file last as the positional argument; the caller's
    // arguments keep their order in front.
    std::vector<std::string> At(const TStationTestDatabase& db, std::vector<std::string> arguments) const {
        arguments.insert(arguments.end(), {"--host", db.Host(), "--port", db.Port(), db.FilePath()});
        return arguments;
    }

    TNumberingStation Db;
    TConsoleProgram P;
};

}  // namespace

// Three runs on one database, and their order matters: the check must come while the rows are
// still missing, and the last restore needs them saved by the one before.
TEST_F(ConsoleRunTest, CheckListsTheRowsARestoreSavesAndASecondRestoreFindsNone) {
    const auto checked = P.Folder() / "check.csv";
    ASSERT_EQ(P.Run(At(Db, {"check", "--report", checked.string()})), kNotSaved) << P.Err();
    EXPECT_TRUE(Db.Query(kRestoredRows).empty()) << "check saved rows";
    EXPECT_NE(P.Out().find("Найдено записей: 8"), std::string::npos) << P.Out();
    EXPECT_EQ(LastLine(P.Out()), "Изменения не сохранены") << P.Out();
    // rfind from position 0 can match only at the start, so this tests that the file begins with
    // the byte order mark and the header.
    EXPECT_EQ(ReadFile(checked).rfind("\xEF\xBB\xBFКонтроллер;Запись;Время;Оператор;Авто;Литры;Итог\r\n", 0),
              0u);

    const auto restored = P.Folder() / "restore.csv";
    ASSERT_EQ(P.Run(At(Db, {"restore", "--yes", "--report", restored.string()})), kDone) << P.Err();
    EXPECT_EQ(LastLine(P.Out()), "Сохранено записей: 8") << P.Out();
    // The rows now in the database are compared with the report of the earlier check, not of the
    // restore: what the check promised is what was saved.
    EXPECT_EQ(RestoredRecords(Db), ReportedRecords(checked));
    // The two reports name the same records and differ in the last column, which tells whether the
    // run kept its rows.
    for (const auto& [report, result] :
         {std::pair{checked, "не сохранена"}, std::pair{restored, "сохранена"}}) {
        for (const auto& cells : ReportedCells(report)) EXPECT_EQ(cells.back(), result) << ReadFile(report);
    }
    EXPECT_EQ(ReportedRecords(restored), ReportedRecords(checked));
    EXPECT_EQ(Db.Query(kRestoredRows), kNumbered);

    // Nothing is left to save, and that is a success with status 0, not the 3 of rows found and
    // left unsaved.
    ASSERT_EQ(P.Run(At(Db, {"restore", "--yes"})), kDone) << P.Err();
    EXPECT_EQ(LastLine(P.Out()), "База данных в порядке!") << P.Out();
    EXPECT_EQ(Db.Query(kRestoredRows), kNumbered);
    EXPECT_NE(P.LogText().find("Данные сохранены в базе данных"), std::string::npos);
}

TEST_F(ConsoleRunTest, WithoutATerminalNothingIsSavedWithoutYes) {
    // Run gives the program no terminal, so the question can't be asked and the answer counts as
    // no.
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
    // All three cases share Db, so the one that saves has to be last: after "y" the next run would
    // find no rows to ask about. An empty answer takes the capital letter of [y/N], which is no.
    for (const TCase& c : {TCase{"\n", kNotSaved, false, "Изменения не сохранены"},
                           TCase{"n\n", kNotSaved, false, "Изменения не сохранены"},
                           TCase{"y\n", kDone, true, "Сохранено записей: 8"}}) {
        SCOPED_TRACE(c.answer);
        TConsoleProgram terminal;
        terminal.SetEnvironment("ISC_PASSWORD", Db.Password());
        terminal.StartOnTerminal(At(Db, {"restore"}));
        // The answer is typed only once the question stands on the screen, so it can't be taken
        // for anything asked earlier.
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
    // 5000 events keep the scan busy long enough for the key to arrive before it ends.
    big.Execute(std::string(kStation) + ManyMissingEvents(5000));
    P.StartOnTerminal(At(big, {"restore", "--yes"}));
    ASSERT_TRUE(P.WaitForText("Проверено записей", 120s)) << P.Screen();
    // Read while the program still runs, since the entry goes away with the process. The check
    // that it isn't empty matters: a failed read would contain no password either.
    const std::string commandLine = ReadFile("/proc/" + std::to_string(P.Pid()) + "/cmdline");
    EXPECT_FALSE(commandLine.empty());
    EXPECT_EQ(commandLine.find(big.Password()), std::string::npos);
    // Typed as the key itself, so the terminal turns it into SIGINT for the program as it would
    // for a user.
    P.Type("\x03");
    EXPECT_EQ(P.WaitExit(60s), kInterrupted) << P.Screen();
    EXPECT_NE(P.Screen().find("Прервано пользователем!"), std::string::npos) << P.Screen();
    // Counts the whole table, not just restored rows: it was empty before the run. Together with
    // the log's "Запись добавлена" below, which shows that rows had been inserted, zero means that
    // they were rolled back.
    EXPECT_EQ(big.Query("SELECT COUNT(*) FROM TIDELOG"), Rows({{"0"}}));
    const std::string log = P.LogText();
    EXPECT_NE(log.find("Запись добавлена"), std::string::npos) << "the run was not in its scan";
    EXPECT_EQ(log.find(big.Password()), std::string::npos);
    EXPECT_EQ(P.Screen().find(big.Password()), std::string::npos);
    // The log ends the run with the cancel and says that the rows it named as added were not saved.
    EXPECT_NE(log.find(" Прервано пользователем!\r\n"), std::string::npos) << log.substr(log.size() - 400);
    EXPECT_NE(log.find(std::string(" ") + kAddedRowsNotSaved + "\r\n"), std::string::npos)
        << log.substr(log.size() - 400);
}

// Some rows refused: `check` and `restore` end with 4, a restore saves the others, and the console
// says what the confirmation box says, on a terminal before its question.
TEST_F(ConsoleRunTest, RowsTheServerRefusesEndWithFourAndTheOthersAreSaved) {
    // RefusedRecords(1, {8}) makes the server refuse record 8 of controller 1 and take the other
    // seven.
    const TNumberingStation station(RefusedRecords(1, {8}));
    // A check meets the refusal as well, because it too offers the rows to the server, and it ends
    // with 4 instead of 3 even though it saves nothing.
    ASSERT_EQ(P.Run(At(station, {"check"})), kRefused) << P.Err();
    EXPECT_NE(
        P.Out().find("Найдено записей: 8\nСервер отказался вставить 1 записей, они не будут сохранены.\n"),
        std::string::npos)
        << P.Out();
    EXPECT_EQ(LastLine(P.Out()), "Изменения не сохранены") << P.Out();
    EXPECT_TRUE(station.Query(kRestoredRows).empty());

    TConsoleProgram terminal;
    // Db's password opens the other test databases too.
    terminal.SetEnvironment("ISC_PASSWORD", Db.Password());
    terminal.StartOnTerminal(At(station, {"restore"}));
    // The numbers have to agree: 8 found, 1 refused, 7 offered for saving. The line break is
    // "\r\n" here and "\n" above because a terminal turns each newline into both characters.
    ASSERT_TRUE(
        terminal.WaitForText("Сервер отказался вставить 1 записей, они не будут сохранены.\r\n"
                             "Будет вставлено 7 записей в таблицу отливов. Сохранить? [y/N]",
                             120s))
        << terminal.Screen();
    terminal.Type("y\n");
    // Saving the other seven doesn't turn the status into 0: a refused row outweighs them.
    EXPECT_EQ(terminal.WaitExit(60s), kRefused) << terminal.Screen();
    EXPECT_EQ(LastLine(terminal.Screen()), "Сохранено записей: 7") << terminal.Screen();
    // Built from kNumbered without the pair (1, 8) and in the same order, so a missing, extra or
    // renumbered row fails the comparison.
    TTextRows expected;
    for (const auto& row : kNumbered)
        if (row[0] != "1" || row[1] != "8") expected.push_back({row[0], row[1]});
    EXPECT_EQ(RestoredRecords(station), expected);
}

TEST_F(ConsoleRunTest, RestoreYesSavesTheRowsTheServerTookAndEndsWithFour) {
    // The refused row belongs to controller 2 this time, and --yes takes the place of the
    // question: the refusal must neither stop the run nor undo the other seven rows.
    const TNumberingStation station(RefusedRecords(2, {6}));
    ASSERT_EQ(P.Run(At(station, {"restore", "--yes"})), kRefused) << P.Err();
    EXPECT_NE(P.Out().find("Сервер отказался вставить 1 записей, они не будут сохранены.\n"),
              std::string::npos)
        << P.Out();
    EXPECT_EQ(LastLine(P.Out()), "Сохранено записей: 7") << P.Out();
    EXPECT_EQ(station.Query("SELECT COUNT(*) FROM TIDELOG WHERE GSM_ID = 1"), Rows({{"7"}}));
    // The count alone would also pass if another row were missing; this shows that the absent one
    // is record 6 of controller 2.
    EXPECT_TRUE(
        station.Query("SELECT * FROM TIDELOG WHERE GSM_ID = 1 AND TU_ID = 2 AND TD_TURECID = 6").empty());
}

// Every row refused: a failure with status 4, never "База данных в порядке!", and nothing saved.
TEST_F(ConsoleRunTest, EveryRowRefusedIsAFailureWithFourAndNothingIsSaved) {
    // The restored records have no negative numbers, so the constraint refuses all eight.
    const TNumberingStation station(
        "ALTER TABLE TIDELOG ADD CONSTRAINT NONE_AT_ALL CHECK (TD_TURECID < 0);\n");
    const std::string message =
        "Сервер отказался вставить 8 записей. Изменения не сохранены. Причины записаны в логе "
        "[RaruduzUZ.log].";
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"check", "--quiet"}, {"restore", "--yes", "--quiet"}}) {
        SCOPED_TRACE(command.front());
        // A new program for each command, so that its log holds this run alone.
        TConsoleProgram p;
        p.SetEnvironment("ISC_PASSWORD", Db.Password());
        EXPECT_EQ(p.Run(At(station, command)), kRefused) << p.Err();
        // The comparison is exact because --quiet keeps the progress out of the error output,
        // leaving the message alone there.
        EXPECT_EQ(p.Err(), "raruduz: " + message + "\n");
        EXPECT_NE(p.Out().find("Найдено записей: 8\n"), std::string::npos) << p.Out();
        // With no row accepted there is nothing to save, as in a database that has no gaps; the
        // two must not be reported alike.
        EXPECT_EQ(p.Out().find("в порядке"), std::string::npos) << p.Out();
        EXPECT_EQ(LastLine(p.Out()), "Изменения не сохранены") << p.Out();
        EXPECT_NE(p.LogText().find(" [ошиб] " + message + "\r\n"), std::string::npos) << p.LogText();
        EXPECT_TRUE(station.Query(kRestoredRows).empty());
    }
}

TEST_F(ConsoleRunTest, WithoutATerminalEveryStepIsALineAndNoTimeRemainingIsGuessedAtFirst) {
    TStationTestDatabase big(TTestSchema::Station, "console-steps");
    big.Execute(std::string(kStation) + ManyMissingEvents(3000));
    ASSERT_EQ(P.Run(At(big, {"check"})), kNotSaved) << P.Err();
    const std::vector<std::string> lines = Split(P.Err(), "\n");
    std::vector<std::string> steps;
    for (const std::string& line : lines) {
        // Notes a step only when it differs from the last one noted, so hundreds of count lines
        // become one "3) ". A step that came back later would be noted again and break the
        // expected order.
        for (const char* step : {"1) ", "2) ", "3) ", "4) "}) {
            if (line.rfind(step, 0) == 0 && (steps.empty() || steps.back() != step)) steps.push_back(step);
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"1) ", "2) ", "3) ", "4) "})) << P.Err();
    const auto firstCount = std::find_if(lines.begin(), lines.end(),
                                         [](const std::string& line) { return line.rfind("3) ", 0) == 0; });
    ASSERT_NE(firstCount, lines.end()) << P.Err();
    // Compared whole: the first count carries no percentage, elapsed time or time remaining.
    EXPECT_EQ(*firstCount, "3) Проверено записей 1 из 3000");
}

TEST_F(ConsoleRunTest, APasswordAskedOnTheTerminalIsNotEchoed) {
    TConsoleProgram asking;  // without ISC_PASSWORD
    asking.StartOnTerminal(At(Db, {"check", "--ask-password"}));
    // Wait for the prompt before typing: keys sent while the terminal still echoes would show the
    // password, whatever the program does afterwards.
    ASSERT_TRUE(asking.WaitForText("Пароль БД: ", 60s)) << asking.Screen();
    asking.Type(Db.Password() + "\n");
    // Ending with 3 and eight rows found proves that the typed password was accepted, so its
    // absence from the screen isn't due to its never having been read.
    EXPECT_EQ(asking.WaitExit(120s), kNotSaved) << asking.Screen();
    EXPECT_NE(asking.Screen().find("Найдено записей: 8"), std::string::npos) << asking.Screen();
    EXPECT_EQ(asking.Screen().find(Db.Password()), std::string::npos);
    EXPECT_EQ(asking.LogText().find(Db.Password()), std::string::npos);
}

TEST_F(ConsoleRunTest, StationsAreRestoredAsideAnUnreachableOneWhichEndsWithFailure) {
    const TNumberingStation second;
    // The same host and file but port 1, where no database server is expected, so only the
    // connection can fail. A station is written as host/port:file.
    const std::string unreachable = Db.Host() + "/1:" + Db.FilePath();
    const auto list = P.Folder() / "stations.txt";
    // The comment and the empty line are no stations: three remain, with the unreachable one
    // between the two good ones.
    std::ofstream(list) << "# three stations\n"
                        << Db.Name() << "\n\n"
                        << unreachable << "\n"
                        << second.Name() << "\n";
    const auto report = P.Folder() / "stations.csv";
    // One station's failure decides the status of the whole list, though the other two are
    // restored in full.
    EXPECT_EQ(P.Run({"restore", "--yes", "--quiet", "--stations", list.string(), "--jobs", "2", "--report",
                     report.string()}),
              kFailure)
        << P.Err();
    EXPECT_EQ(Db.Query(kRestoredRows), kNumbered);
    EXPECT_EQ(second.Query(kRestoredRows), kNumbered);
    const auto summary = Split(P.Out(), "\n");
    // A heading, a line for each of the three stations and the total.
    ASSERT_EQ(summary.size(), 5u) << P.Out();
    // 8 rows from each of the two stations that could be reached; the third adds none.
    EXPECT_EQ(summary.back(), "Сохранено записей: 16");
    EXPECT_NE(summary[0].find("Станция"), std::string::npos);
    EXPECT_NE(P.Out().find(unreachable), std::string::npos);
    EXPECT_NE(P.Out().find("ошибка"), std::string::npos);
    // The report of a list has the station as its first column, hence the 1, which moves the
    // controller and record number along by one.
    EXPECT_EQ(ReportedRecords(report, 1).size(), 2 * kNumbered.size());
    // Each station's lines carry the station, so that lines written at the same time part.
    const std::string log = P.LogText();
    for (const std::string& name : {Db.Name(), second.Name()})
        EXPECT_NE(log.find(" " + name + " Запись добавлена"), std::string::npos) << name << "\n" << log;
    EXPECT_TRUE(P.Err().empty()) << "--quiet printed progress: " << P.Err();
}

// A list's summary says plainly of a station that the server refused some of its rows; the
// program ends with 4, the worst of its stations.
TEST_F(ConsoleRunTest, AStationWithRefusedRowsSaysSoInTheSummaryAndTheListEndsWithFour) {
    const TNumberingStation refusing(RefusedRecords(1, {8}));
    const auto list = P.Folder() / "stations.txt";
    std::ofstream(list) << Db.Name() << "\n" << refusing.Name() << "\n";
    // The first station alone would end with 0; the refused row of the second raises the status of
    // the list to 4.
    EXPECT_EQ(P.Run({"restore", "--yes", "--quiet", "--stations", list.string()}), kRefused) << P.Err();
    const auto summary = Split(P.Out(), "\n");
    ASSERT_EQ(summary.size(), 4u) << P.Out();
    EXPECT_TRUE(summary[1].ends_with("  сохранено")) << P.Out();
    EXPECT_NE(summary[2].find(refusing.Name()), std::string::npos) << P.Out();
    EXPECT_TRUE(summary[2].ends_with("  сервер отказался вставить 1 записей, остальные сохранены"))
        << P.Out();
    // 8 from the first station and 7 from the second, which lost one row.
    EXPECT_EQ(summary.back(), "Сохранено записей: 15");
    EXPECT_EQ(Db.Query(kRestoredRows), kNumbered);
    EXPECT_EQ(refusing.Query("SELECT COUNT(*) FROM TIDELOG WHERE GSM_ID = 1"), Rows({{"7"}}));
}

TEST_F(ConsoleRunTest, UsageErrorsEndWithTwoAndTouchNothing) {
    // Ports 0 and 65536 lie just outside the range 1 to 65535, and "3050x" must not pass as 3050
    // with its tail ignored. --yes takes no value, so --yes=no can't turn into a yes. A list
    // excludes a database file and --host, since its lines name both, and a restore of a list
    // needs --yes. No list.txt is made: these are refused for the options themselves.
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
    // Looked for once, after all the cases: a log written by any of them would still be there.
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
    // Only the beginning is fixed, so the test doesn't change with the version.
    EXPECT_EQ(P.Out().rfind("raruduz ", 0), 0u) << P.Out();
}
