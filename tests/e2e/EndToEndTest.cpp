// The built program on the test display against the private test server, driven through its
// windows; the database and "RaruduzUZ.log" are checked afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "app/run/RunEndLog.h"
#include "platform/db/IBErrorCauses.h"
#include "tests/app/run/StationCases.h"
#include "tests/e2e/ProgramDriver.h"

namespace {

// Counts lines that contain the part, not its occurrences, so a line holding it twice adds one. An
// empty part would match every line.
std::size_t Count(const std::vector<std::string>& lines, const std::string& part) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Lets a test check a log line whose time stamp it cannot know. The size check has to come first:
// with a tail longer than the line, the unsigned subtraction would wrap around.
bool EndsWith(const std::string& line, const std::string& tail) {
    return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

// Many events of controller 1 without their records: a scan that lasts long enough to cancel.
std::string ManyMissing(int events) {
    // SET TERM moves the statement end to "^", since the block has semicolons of its own. The
    // events lie one minute apart from midnight of 1 May 2024: with 20000 of them i runs from 0 to
    // 19999, and the last falls on 14 May at 21:19.
    return "SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < " +
           std::to_string(events) +
           ") DO BEGIN INSERT INTO AZSEVENTS (TU_ID, EV_MSGNUM, EV_TIME, EV_PARAM1, EV_OPNUM) "
           "VALUES (1, 518, DATEADD(:i MINUTE TO TIMESTAMP '2024-05-01 00:00:00'), 100, 1001); i = i + 1; "
           "END "
           "END^\nSET TERM ; ^\n";
}

// GoogleTest builds a new fixture object for each test, so each test has its own driver in P. The
// program does not run until StartOn; tests that make drivers of their own leave P unstarted.
class EndToEndTest : public testing::Test {
protected:
    // Waits until the program's log holds a line with `part`: the run goes on after its box closes.
    bool WaitForLog(const std::string& part) {
        // The deadline is taken from the steady clock, so a change of the system time neither
        // shortens nor stretches the minute.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        // The log is read anew on each pass. It is looked at before the clock, so a line that is
        // already there is found without any sleep. On a time-out the caller gets false and
        // decides how to fail.
        while (Count(P.Program.LogLines(), part) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }
    // Only fills in the connection. The run itself starts when the test presses Enter in the main
    // window, which leaves room to look at the window first.
    void StartOn(const TStationTestDatabase& db) {
        P.Start();
        P.Fill(db.FilePath(), db.Host(), db.Port(), db.Password());
    }
    // The program is closed before the log is read, so the exit line is there and the indexes
    // counted from the end hold. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    std::vector<std::string> FinishAndReadLog() {
        EXPECT_EQ(P.Close(), 0) << P.Program.Output();
        return P.Program.LogLines();
    }
    TProgramDriver P;
};

}  // namespace

// Two runs in one program over one database: the first restores eight rows, the second must find
// nothing left to do. The log read at the end therefore covers both.
TEST_F(EndToEndTest, MissingDispensingsAreRestoredOnOkAndASecondRunFindsNothing) {
    TStationTestDatabase db;
    db.Execute(std::string(kStation) + NumberingCase());
    StartOn(db);
    EXPECT_EQ(P.ShownOnScreen(P.Main, kMainTitle, "main-window"), "");
    P.PressEnterInMainWindow();

    const std::string question = P.BoxText("Внимание!");
    EXPECT_NE(question.find("Будет вставлено 8 записей в таблицу отливов."), std::string::npos) << question;
    const auto box = P.X.Find("Внимание!");
    ASSERT_TRUE(box);
    EXPECT_EQ(P.ShownOnScreen(*box, "Внимание!", "confirmation-box"), "");
    ASSERT_TRUE(P.Answer("Внимание!", "Return"));
    // The box that says what was saved comes after the commit.
    EXPECT_NE(P.BoxText("Сообщение").find("Данные сохранены в базе данных: 8 записей.\n"), std::string::npos);
    const auto saved = P.X.Find("Сообщение");
    ASSERT_TRUE(saved);
    EXPECT_EQ(P.ShownOnScreen(*saved, "Сообщение", "saved-box"), "");
    // Queried while the box is still open: the rows must be in the database before the user
    // answers it.
    EXPECT_EQ(db.Query(kRestoredRows), kNumbered);
    ASSERT_TRUE(P.Answer("Сообщение", "Return"));
    ASSERT_TRUE(WaitForLog("Данные сохранены в базе данных"));
    EXPECT_EQ(P.ShownOnScreen(P.Main, kMainTitle, "main-window-after-run"), "");

    P.PressEnterInMainWindow();
    EXPECT_NE(P.BoxText("Сообщение").find("База данных в порядке!"), std::string::npos);
    const auto message = P.X.Find("Сообщение");
    ASSERT_TRUE(message);
    EXPECT_EQ(P.ShownOnScreen(*message, "Сообщение", "message-box"), "");
    ASSERT_TRUE(P.Answer("Сообщение", "Return"));
    // The same rows as after the first run, so the second neither added a copy nor changed a
    // number.
    EXPECT_EQ(db.Query(kRestoredRows), kNumbered);

    const auto log = FinishAndReadLog();
    // Guards the indexes below: log[2] and log[log.size() - 2] need at least this many lines to
    // exist.
    ASSERT_GE(log.size(), 4u);
    // The log opens with an empty line, so the program's start is at index 1 and the start of the
    // first run at index 2.
    EXPECT_EQ(log[0], "");
    EXPECT_TRUE(EndsWith(log[1], " Программа запущенна"));
    EXPECT_TRUE(EndsWith(log[2], " [инф] Запущена процедура коррекции БД"));
    EXPECT_EQ(Count(log, "[инф] Запись добавлена: TULVO="), 8u);
    // One such line for two runs: only the first found anything missing, and likewise only the
    // first logged a save below.
    EXPECT_EQ(Count(log, " Обнаружено 8 незафиксированных отливов"), 1u);
    EXPECT_EQ(Count(log, " Данные сохранены в базе данных"), 1u);
    // The last line is the program's exit, so the one before it is the end of the second run.
    EXPECT_TRUE(EndsWith(log[log.size() - 2], "[инф] База данных в порядке!"));
    EXPECT_TRUE(EndsWith(log.back(), " Выход из программы"));
}

// Uses the same eight missing rows as the test above, so the empty result comes from the cancel
// and not from a lack of work.
TEST_F(EndToEndTest, CancelInTheConfirmationLeavesTheDatabaseUnchanged) {
    TStationTestDatabase db;
    db.Execute(std::string(kStation) + NumberingCase());
    StartOn(db);
    P.PressEnterInMainWindow();
    ASSERT_TRUE(P.Answer("Внимание!", "Escape"));
    // The log line marks the end of the cancelled run. The table is queried only after it, so that
    // rows saved late would still be noticed.
    ASSERT_TRUE(WaitForLog("Сохранение данных ОТМЕНЕНО пользователем"));
    EXPECT_TRUE(db.Query(kRestoredRows).empty());
    const auto log = FinishAndReadLog();
    EXPECT_TRUE(EndsWith(log[log.size() - 2], " Сохранение данных ОТМЕНЕНО пользователем"));
}

TEST_F(EndToEndTest, EscInTheProgressWindowCancelsAndQueuedInputStartsNoSecondRun) {
    TStationTestDatabase db;
    // The scan has to be still running when the keys below arrive; with a handful of events it
    // could end before Escape is sent.
    db.Execute(std::string(kStation) + ManyMissing(20000));
    StartOn(db);
    P.PressEnterInMainWindow();
    const auto progress = P.X.WaitFor(kProgressTitle, 30s);
    ASSERT_TRUE(progress);
    // The scan is under way once the first restored row is logged.
    ASSERT_TRUE(WaitForLog("Запись добавлена: "));
    EXPECT_EQ(P.PaintedOnScreen(*progress, "progress-window"), "");
    // Enter twice in the busy main window: it must not start another run afterwards.
    P.PressKey(P.Main, "Return");
    P.PressKey(P.Main, "Return");
    // Sent after both Enter presses, so they are already waiting in the main window when the run
    // is cancelled.
    P.PressKey(*progress, "Escape");

    const std::string error = P.BoxText(kErrorTitle);
    EXPECT_NE(error.find("Прервано пользователем!\n"), std::string::npos) << error;
    // The error box is up by now, and the progress window must have gone before it rather than
    // stay behind it.
    EXPECT_FALSE(P.X.Find(kProgressTitle));
    const auto errorBox = P.X.Find(kErrorTitle);
    ASSERT_TRUE(errorBox);
    EXPECT_EQ(P.ShownOnScreen(*errorBox, kErrorTitle, "cancelled-run-error-box"), "");
    ASSERT_TRUE(P.Answer(kErrorTitle, "Return"));
    // Rows had been logged as added before the cancel, yet none may remain in the table: a
    // cancelled run saves all or nothing.
    EXPECT_TRUE(db.Query(kRestoredRows).empty());
    // A second run would log its start before the close request queued behind it is handled.
    const auto log = FinishAndReadLog();
    EXPECT_EQ(Count(log, "Запущена процедура коррекции БД"), 1u);
    // The run's end: the cancel, and that the rows logged as added were not saved.
    ASSERT_GE(log.size(), 3u);
    // Counted from the end: the exit is last, the note about unsaved rows comes before it, and the
    // cancel before that.
    EXPECT_TRUE(EndsWith(log[log.size() - 3], " Прервано пользователем!")) << log[log.size() - 3];
    EXPECT_TRUE(EndsWith(log[log.size() - 2], std::string(" ") + kAddedRowsNotSaved)) << log[log.size() - 2];
}

TEST_F(EndToEndTest, ARefusedInsertionIsLoggedItsNumberSkippedAndTheConfirmationSaysSo) {
    TStationTestDatabase db;
    // The server refuses number 8 and no other, so seven of the eight rows go in.
    db.Execute(std::string(kStation) + NumberingCase() +
               "ALTER TABLE TIDELOG ADD CONSTRAINT NO_EIGHT CHECK (TD_TURECID <> 8);\n");
    StartOn(db);
    P.PressEnterInMainWindow();
    // The line about the refused row comes right after the first.
    const std::string question = P.BoxText("Внимание!");
    // The match starts at the end of the rule above the text and runs over three lines, so it also
    // fails if another line slips in between or the order changes.
    EXPECT_NE(question.find("---\nБудет вставлено 7 записей в таблицу отливов.\n"
                            "Сервер отказался вставить 1 записей, они не будут сохранены.\n"
                            "В данный момент программа отметила в логе\n"),
              std::string::npos)
        << question;
    const auto box = P.X.Find("Внимание!");
    ASSERT_TRUE(box);
    EXPECT_EQ(P.ShownOnScreen(*box, "Внимание!", "confirmation-with-refused-row"), "");
    ASSERT_TRUE(P.Answer("Внимание!", "Return"));
    EXPECT_NE(P.BoxText("Сообщение").find("Данные сохранены в базе данных: 7 записей.\n"), std::string::npos);
    ASSERT_TRUE(P.Answer("Сообщение", "Return"));
    ASSERT_TRUE(WaitForLog("Данные сохранены в базе данных"));
    TTextRows expected = kNumbered;
    // Takes out the third row, the refused number 8. The others must keep the numbers they have
    // without the constraint: 8 is left as a gap and not given to the next row.
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(db.Query(kRestoredRows), expected);
    const auto log = FinishAndReadLog();
    EXPECT_EQ(Count(log, "[ошиб] Ошибка при добавлении записи: TULVO=1; Запись=8;"), 1u);
    EXPECT_EQ(Count(log, "NO_EIGHT"), 1u);  // the server's message, on the line below
}

// Rows were missing and the server refused every one: an error box, not "База данных в порядке!".
TEST_F(EndToEndTest, EveryInsertionRefusedEndsInTheErrorBoxAndSavesNothing) {
    TStationTestDatabase db;
    // No number the program gives is below zero, so this check refuses all eight rows.
    db.Execute(std::string(kStation) + NumberingCase() +
               "ALTER TABLE TIDELOG ADD CONSTRAINT NONE_AT_ALL CHECK (TD_TURECID < 0);\n");
    StartOn(db);
    P.PressEnterInMainWindow();
    const std::string message =
        "Сервер отказался вставить 8 записей. Изменения не сохранены. Причины записаны в логе "
        "[RaruduzUZ.log].";
    const std::string text = P.BoxText(kErrorTitle);
    // A rule directly before and after the message shows that the box says this and nothing more.
    EXPECT_NE(text.find("---\n" + message + "\n---"), std::string::npos) << text;
    const auto box = P.X.Find(kErrorTitle);
    ASSERT_TRUE(box);
    EXPECT_EQ(P.ShownOnScreen(*box, kErrorTitle, "every-row-refused-error-box"), "");
    ASSERT_TRUE(P.Answer(kErrorTitle, "Return"));
    EXPECT_FALSE(P.X.Find("Сообщение"));
    EXPECT_TRUE(db.Query(kRestoredRows).empty());
    const auto log = FinishAndReadLog();
    EXPECT_EQ(Count(log, "[ошиб] Ошибка при добавлении записи: "), 8u);
    EXPECT_EQ(Count(log, "База данных в порядке!"), 0u);
    ASSERT_GE(log.size(), 2u);
    EXPECT_TRUE(EndsWith(log[log.size() - 2], " [ошиб] " + message)) << log[log.size() - 2];
}

TEST_F(EndToEndTest, NothingMissingAndAnEmptyEventTableFindTheDatabaseInOrder) {
    TStationTestDatabase empty;
    TStationTestDatabase matched;
    // The record is two seconds later than its event and must still count as its match; otherwise
    // the run would offer to restore it.
    matched.Execute(std::string(kStation) + Event(1, "2024-05-01 08:00:00") +
                    Record(1, 3, "2024-05-01 08:00:02"));
    // Each database gets a program of its own, so each log holds one run and the count of 1 below
    // is exact.
    for (const TStationTestDatabase* db : {&empty, &matched}) {
        TProgramDriver driver;
        driver.Start();
        driver.Fill(db->FilePath(), db->Host(), db->Port(), db->Password());
        driver.PressEnterInMainWindow();
        EXPECT_NE(driver.BoxText("Сообщение").find("База данных в порядке!"), std::string::npos);
        ASSERT_TRUE(driver.Answer("Сообщение", "Return"));
        EXPECT_EQ(db->Query(kRestoredRows), TTextRows{});
        EXPECT_EQ(driver.Close(), 0) << driver.Program.Output();
        EXPECT_EQ(Count(driver.Program.LogLines(), "База данных в порядке!"), 1u);
    }
}

TEST_F(EndToEndTest, AWrongPasswordOrAnUnreachableServerShowsTheClientsMessageAndNoProgressWindow) {
    TStationTestDatabase db;
    // Each case spoils one setting and keeps the others right: first the password, then the port.
    // The message is a word from the client's text and also names the case in traces and pictures.
    const struct {
        std::string port, password, message;
        TIBErrorCause cause;
    } cases[] = {
        {db.Port(), "wrong", "password", TIBErrorCause::WrongLogin},
        {"1", db.Password(), "connect", TIBErrorCause::ServerUnreachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TProgramDriver driver;
        driver.Start();
        driver.Fill(db.FilePath(), db.Host(), c.port, c.password);
        driver.PressEnterInMainWindow();
        bool progressSeen = false;
        std::optional<std::uint32_t> box;
        // 1200 passes of 50 ms make 60 seconds. The loop looks for both windows because waiting
        // for the error box alone would not show whether a progress window came up before it. Once
        // seen, progressSeen stays true.
        for (int i = 0; i < 1200 && !box; ++i) {  // up to a minute
            progressSeen = progressSeen || driver.X.Find(kProgressTitle).has_value();
            box = driver.X.Find(kErrorTitle);
            if (!box) std::this_thread::sleep_for(50ms);
        }
        ASSERT_TRUE(box);
        EXPECT_FALSE(progressSeen);
        const std::string text = driver.BoxText(kErrorTitle);
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_EQ(driver.ShownOnScreen(*box, kErrorTitle, "connection-error-box-" + c.message), "");
        ASSERT_TRUE(driver.Answer(kErrorTitle, "Return"));
        EXPECT_EQ(driver.Close(), 0) << driver.Program.Output();
        // The run's start, its failure as the box shows it, over lines of its own, and the exit.
        const auto log = driver.Program.LogLines();
        // Six lines at least: the empty one, the program's start, the run's start, the advice, the
        // client's text and the exit.
        ASSERT_GE(log.size(), 6u);
        EXPECT_TRUE(EndsWith(log[2], "[инф] Запущена процедура коррекции БД"));
        EXPECT_TRUE(EndsWith(log[3], " [ошиб] " + IBErrorAdvice(c.cause))) << log[3];
        // The whole log line must occur in the box, which works only because the client's text is
        // logged without a time stamp in front.
        EXPECT_NE(text.find(log[4]), std::string::npos) << log[4];
        EXPECT_TRUE(EndsWith(log.back(), " Выход из программы"));
        EXPECT_EQ(Count(log, "Выход из программы"), 1u);
    }
}
