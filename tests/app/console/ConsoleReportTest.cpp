// The console program against the test server: the report a spreadsheet opens, what it says of
// each row, the previous report kept when a run cannot finish it, the last line of a run, and the
// station lists refused before anything connects.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include "tests/app/console/ConsoleCases.h"
#include "tests/app/console/ConsoleProgram.h"

using namespace std::chrono_literals;

namespace {

// WaitExit reports a death by signal as 1000 plus the signal's number, so SIGKILL (9) gives 1009.
// An exit status ends at 255 and can't be taken for it.
constexpr int kDone = 0, kFailure = 1, kKilled = 1000 + SIGKILL;
constexpr const char* kPreviousReport = "previous report\r\n";

// Controller 1: an operator and a car whose names a spreadsheet would compute, a negative volume,
// and an operator of its own; controller 2: a row the server refuses.
std::string SpreadsheetCase() {
    // The script holds three missing events: two for controller 1, one for controller 2. The
    // constraint comes last and bars any TIDELOG row with TU_ID 2, so the server refuses exactly
    // one of the three. EV_PARAM1 of -10 is the volume that the report shows as -1,00.
    return std::string(kStation) +
           "INSERT INTO OPERATORS (OFC_ID, OP_ID, OP_SHORTNAME) VALUES (1, 2, '=1+2');\n"
           "INSERT INTO USERNUMBERS (UN_NUM, UN_TYPE, OFC_ID, UN_USERID) VALUES (1002, 1, 1, 2);\n"
           "INSERT INTO CARS (OFC_ID, CAR_ID, CAR_NUMBER) VALUES (1, 5, '-5;\"x\"');\n"
           "INSERT INTO USERNUMBERS (UN_NUM, UN_TYPE, OFC_ID, UN_USERID) VALUES (2005, 2, 1, 5);\n"
           "INSERT INTO AZSEVENTS (TU_ID, EV_MSGNUM, EV_TIME, EV_PARAM1, EV_OPNUM, EV_CARNUM) "
           "VALUES (1, 518, '2024-05-01 08:00:00', -10, 1002, 2005);\n" +
           Event(1, "2024-05-01 09:00:00") + Event(2, "2024-05-01 09:00:00") +
           "ALTER TABLE TIDELOG ADD CONSTRAINT NOT_ON_TWO CHECK (TU_ID <> 2);\n";
}

// The whole expected file, byte for byte. A name that begins with = or - gets an apostrophe, so
// that it stays text, and a cell with a quote or semicolon is quoted with its quotes doubled:
// -5;"x" becomes "'-5;""x"" (№2005)". The volume -1,00 gets no apostrophe and stays a number.
// `firstTwo` is the outcome of the two accepted rows; the third is refused by check and restore
// alike.
std::string SpreadsheetReport(const char* firstTwo) {
    return std::string("\xEF\xBB\xBF") +
           "Контроллер;Запись;Время;Оператор;Авто;Литры;Итог\r\n"
           "1;1;01.05.2024 08:00:00;\"'=1+2 (№1002)\";\"'-5;\"\"x\"\" (№2005)\";-1,00;" +
           firstTwo +
           "\r\n"
           "1;2;01.05.2024 09:00:00;Иванов И.И. (№1001);;12,30;" +
           firstTwo +
           "\r\n"
           "2;1;01.05.2024 09:00:00;Иванов И.И. (№1001);;12,30;отказ сервера\r\n";
}

// The numbering examples with a commit that the server refuses.
constexpr const char* kRefusedCommit =
    "CREATE EXCEPTION NO_COMMIT 'commit refused';\n"
    "SET TERM ^ ;\n"
    "CREATE TRIGGER REFUSE_RESTORED ON TRANSACTION COMMIT AS BEGIN "
    "IF (EXISTS (SELECT * FROM TIDELOG WHERE GSM_ID = 1)) THEN EXCEPTION NO_COMMIT; END^\n"
    "SET TERM ; ^\n";

// A file that can't be examined gives 0, which equals none of the modes expected here, so a
// missing report fails the comparison. The mask drops the file type and keeps the permission bits.
mode_t ModeOf(const std::filesystem::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// The names in a folder other than the ones given: what a run left behind.
std::vector<std::string> Others(const std::filesystem::path& folder, const std::vector<std::string>& known) {
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
    }
    return others;
}

// Each test gets a new station and a new program folder. Db is declared before P and both exist
// when the constructor body runs, so the password can be taken from one and given to the other.
class ConsoleReportTest : public ::testing::Test {
protected:
    ConsoleReportTest() { P.SetEnvironment("ISC_PASSWORD", Db.Password()); }

    // Works on its own copy of the arguments and puts the database file last, as the positional
    // argument after the options.
    static std::vector<std::string> At(const TStationTestDatabase& db, std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--host", db.Host(), "--port", db.Port(), db.FilePath()});
        return arguments;
    }

    // A report left by an earlier run, readable by others as files made without care are.
    std::filesystem::path PreviousReport() const {
        // The stream is a temporary that closes at the end of its statement, so the mode is set on
        // a finished file. It is set explicitly because the umask could have narrowed it. Calling
        // this again restores both the text and the mode.
        const auto file = P.Folder() / "report.csv";
        std::ofstream(file, std::ios::binary) << kPreviousReport;
        std::filesystem::permissions(file, std::filesystem::perms(0644));
        return file;
    }

    TNumberingStation Db;
    TConsoleProgram P;
};

}  // namespace

TEST_F(ConsoleReportTest, TheReportOpensInASpreadsheetAndSaysWhatBecameOfEachRow) {
    TStationTestDatabase station(TTestSchema::Station, "console-csv");
    station.Execute(SpreadsheetCase());
    const auto report = PreviousReport();

    ASSERT_NE(P.Run(At(station, {"check", "--report", report.string()})), kFailure) << P.Err();
    EXPECT_EQ(ReadFile(report), SpreadsheetReport("не сохранена"));
    EXPECT_EQ(LastLine(P.Out()), "Изменения не сохранены") << P.Out();
    // The earlier report was 0644; the one that takes its place is for its owner alone.
    EXPECT_EQ(ModeOf(report), 0600u);

    ASSERT_NE(P.Run(At(station, {"restore", "--yes", "--report", report.string()})), kFailure) << P.Err();
    EXPECT_EQ(ReadFile(report), SpreadsheetReport("сохранена"));
    EXPECT_EQ(LastLine(P.Out()), "Сохранено записей: 2") << P.Out();
    // Two of three: the row of controller 2 is refused and the other two are still committed.
    EXPECT_EQ(station.Query("SELECT COUNT(*) FROM TIDELOG WHERE GSM_ID = 1"), Rows({{"2"}}));
    EXPECT_EQ(ModeOf(report), 0600u);
    // No temporary file may stay beside the program, its log and the report.
    EXPECT_EQ(Others(P.Folder(), {"raruduz", "RaruduzUZ.log", "report.csv"}), std::vector<std::string>{});
}

// Three ways to fail, each with a program of its own, while the report lies in P's folder.
// PreviousReport is called again before each new case, so damage done by one can't hide in the
// next.
TEST_F(ConsoleReportTest, ARunThatCannotFinishItsReportLeavesThePreviousOne) {
    const std::vector<std::string> known = {"raruduz", "RaruduzUZ.log", "report.csv"};
    auto report = PreviousReport();
    {
        SCOPED_TRACE("a wrong password");
        TConsoleProgram wrong;
        wrong.SetEnvironment("ISC_PASSWORD", "not-" + Db.Password());
        EXPECT_EQ(wrong.Run(At(Db, {"restore", "--yes", "--report", report.string()})), kFailure)
            << wrong.Err();
        EXPECT_EQ(LastLine(wrong.Out()), "Изменения не сохранены") << wrong.Out();
        EXPECT_NE(wrong.Err().find("Отчёт " + report.string() + " не записан"), std::string::npos)
            << wrong.Err();
        EXPECT_NE(wrong.LogText().find(" [ошиб] Отчёт " + report.string() + " не записан"), std::string::npos)
            << wrong.LogText();
    }
    EXPECT_EQ(ReadFile(report), kPreviousReport);
    EXPECT_EQ(Others(P.Folder(), known), std::vector<std::string>{});
    report = PreviousReport();
    {
        SCOPED_TRACE("a disk that fills up");
        TConsoleProgram full;
        full.SetEnvironment("ISC_PASSWORD", Db.Password());
        full.SetEnvironment("TMPDIR", full.Folder().string());
        // A header and eight rows don't fit in 300 bytes, so writing the report fails after the
        // rows were found.
        full.SetFileSizeLimit(300);
        EXPECT_EQ(full.Run(At(Db, {"check", "--report", report.string()})), kFailure) << full.Err();
        EXPECT_NE(full.Out().find("Найдено записей: 8"), std::string::npos) << full.Out();
        EXPECT_NE(full.Err().find("Не удалось записать отчёт " + report.string()), std::string::npos)
            << full.Err();
    }
    EXPECT_EQ(ReadFile(report), kPreviousReport);
    EXPECT_EQ(Others(P.Folder(), known), std::vector<std::string>{});
    report = PreviousReport();
    {
        SCOPED_TRACE("a run killed while it asks");
        TConsoleProgram killed;
        killed.SetEnvironment("ISC_PASSWORD", Db.Password());
        killed.StartOnTerminal(At(Db, {"restore", "--report", report.string()}));
        // The question shows that the rows were found and await a decision, so the kill lands
        // between the inserts and a commit.
        ASSERT_TRUE(killed.WaitForText("Сохранить? [y/N]", 120s)) << killed.Screen();
        kill(killed.Pid(), SIGKILL);
        EXPECT_EQ(killed.WaitExit(60s), kKilled);
    }
    EXPECT_EQ(ReadFile(report), kPreviousReport);
    // Still 0644: a new report would have been 0600, so this is the old file and not a copy with
    // the same text.
    EXPECT_EQ(ModeOf(report), 0644u);
    // The server rolls back what a dead client had not committed.
    EXPECT_TRUE(Db.Query(kRestoredRows).empty());
}

TEST_F(ConsoleReportTest, StationsStandInTheListsOrderWhateverOrderTheyEndIn) {
    TStationTestDatabase big(TTestSchema::Station, "console-big");
    big.Execute(std::string(kStation) + ManyMissingEvents(2000));
    // Here the rows themselves are accepted and the commit fails, so their outcome is "не
    // сохранена" and not "отказ сервера", and the run ends with a failure.
    const TNumberingStation refusing(kRefusedCommit);
    const auto list = P.Folder() / "stations.txt";
    std::ofstream(list) << StationName(big) << "\n" << refusing.Name() << "\n" << Db.Name() << "\n";
    const auto report = P.Folder() / "stations.csv";
    // The first station takes longest: the other two end while it still works.
    EXPECT_EQ(P.Run({"restore", "--yes", "--quiet", "--stations", list.string(), "--jobs", "2", "--report",
                     report.string()}),
              kFailure)
        << P.Err();
    EXPECT_EQ(LastLine(P.Out()), "Сохранено записей: 2008") << P.Out();

    // Neighbouring rows with the same station and outcome fold into one block. Rows of two
    // stations mixed together, or a station with two outcomes, would give more than three blocks.
    std::vector<std::pair<std::string, std::string>> blocks;  // station, outcome, in file order
    for (const auto& cells : ReportedCells(report)) {
        const std::pair<std::string, std::string> block{cells.front(), cells.back()};
        if (blocks.empty() || blocks.back() != block) blocks.push_back(block);
    }
    EXPECT_EQ(blocks, (std::vector<std::pair<std::string, std::string>>{{StationName(big), "сохранена"},
                                                                        {refusing.Name(), "не сохранена"},
                                                                        {Db.Name(), "сохранена"}}));
    EXPECT_EQ(ReportedCells(report).size(), 2000 + 8 + 8u);
}

TEST_F(ConsoleReportTest, WrongListsAreRefusedBeforeAnythingConnects) {
    struct TCase {
        std::string list;
        std::string message;
    };
    const std::string path = Db.Port() + ":" + Db.FilePath();
    for (const TCase& c : {
             TCase{"\xEF\xBB\xBF# one database twice\n127.0.0.1/" + path + "\nLocalHost/" + path + "\n",
                   "Строки 2 и 3 списка станций называют одну базу данных"},
             TCase{Db.Name() + "\nC:\\TULVO\\DataBase\\TULVOBASE.GDB\n", "Строка 2 списка станций"},
             TCase{Db.Name() + "\n" + Db.Host() + "/70000:" + Db.FilePath() + "\n",
                   "Строка 2 списка станций"},
             TCase{"# nothing but comments\n\n", "В списке станций нет ни одной станции"},
         }) {
        SCOPED_TRACE(c.list);
        const auto list = P.Folder() / "stations.txt";
        std::ofstream(list, std::ios::binary) << c.list;
        // With --yes no question would hold back the saving, so only the refusal of the list does.
        EXPECT_EQ(P.Run({"restore", "--yes", "--stations", list.string()}), kFailure) << P.Out();
        EXPECT_NE(P.Err().find(c.message), std::string::npos) << P.Err();
        // The log keeps the refusal on an error line of its own.
        const std::string log = P.LogText();
        const std::size_t message = log.find(c.message);
        ASSERT_NE(message, std::string::npos) << log;
        // Takes the text between the preceding line break and the message, which is the start of
        // the message's own line, and looks for the error mark there. An error mark on another
        // line doesn't count.
        const std::size_t line = log.rfind("\r\n", message);
        EXPECT_NE(log.substr(line, message - line).find(" [ошиб] "), std::string::npos) << log;
        EXPECT_TRUE(Db.Query(kRestoredRows).empty());
        EXPECT_EQ(P.LogText().find("Запущена процедура коррекции БД"), std::string::npos) << P.LogText();
    }
}
