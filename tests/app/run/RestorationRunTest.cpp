// The restoration run against a real server: numbering, the outcomes of the confirmation,
// refused rows, cancellation with its rollback, connection failures, the second run, and how each
// way a run ends shows last in the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/run/RunEndLog.h"
#include "platform/datetime/FormatSettings.h"
#include "platform/db/IBError.h"
#include "platform/db/IBErrorCauses.h"
#include "platform/sysutils/Exception.h"
#include "progress/ProgressViewer.h"
#include "tests/app/run/LongStations.h"
#include "tests/app/run/RunHarness.h"
#include "tests/app/run/StationCases.h"

namespace {

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

std::size_t CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// The last `count` lines of the log, without time stamps.
std::vector<std::string> LastLogLines(const TRunHarness& h, std::size_t count) {
    const std::vector<std::string> lines = h.LogMessages();
    return {lines.end() - static_cast<std::ptrdiff_t>(std::min(count, lines.size())), lines.end()};
}

// The log's error line for a failure, as the error box and the console show its message: the
// log's text ends with it, unless `then` follows it.
void ExpectLogEndsWithError(const TRunHarness& h, const std::string& message, const std::string& then = "") {
    const std::string text = h.LogText();
    const std::string line = " [ошиб] " + message + "\r\n";
    const std::size_t at = text.rfind(line);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string after = text.substr(at + line.size());
    if (then.empty())
        EXPECT_EQ(after, "") << text;
    else
        EXPECT_TRUE(after.ends_with(" " + then + "\r\n") && after.find("\r\n") == after.size() - 2) << text;
}

// The confirmation's text for `inserted` rows, with the line for `refused` rows when there are some.
std::string Confirmation(int inserted, int refused) {
    return "Будет вставлено " + std::to_string(inserted) + " записей в таблицу отливов.\r\n" +
           (refused > 0 ? "Сервер отказался вставить " + std::to_string(refused) +
                              " записей, они не будут сохранены.\r\n"
                        : "") +
           "В данный момент программа отметила в логе\r\n"
           "[RaruduzUZ.log] все записи, которые будут\r\nвставлены в БД. \r\n"
           "Нажмите \"ОК\" для сохранения в базе данных\r\nНажмите \"ОТМЕНА\" для отмены изменений";
}

class RestorationRunTest : public testing::Test {
protected:
    void SetUp() override { H.Db.Execute(kStation); }
    TRunHarness H;
};

}  // namespace

TEST_F(RestorationRunTest, NumbersEveryMissingDispensingAfterItsControllersRecordAndCommitsOnOk) {
    H.Db.Execute(NumberingCase());
    TTextRows savedWhileTelling;
    H.Boxes.WhileTelling = [this, &savedWhileTelling] { savedWhileTelling = H.Db.Query(kRestoredRows); };
    H.Run();

    EXPECT_EQ(H.Db.Query(kRestoredRows), kNumbered);
    ASSERT_EQ(H.Boxes.Shown.size(), 2u);
    EXPECT_EQ(H.Boxes.Shown[0].Caption, "Внимание!");
    EXPECT_EQ(H.Boxes.Shown[0].Text, Confirmation(8, 0));
    EXPECT_EQ(H.Boxes.Shown[0].Buttons, TMsgButtons::OkCancel);
    // After the commit, a box says what was saved; another connection sees the rows by then.
    EXPECT_EQ(H.Boxes.Shown[1].Text, "Данные сохранены в базе данных: 8 записей.");
    EXPECT_EQ(H.Boxes.Shown[1].Caption, "Сообщение");
    EXPECT_EQ(H.Boxes.Shown[1].Buttons, TMsgButtons::Ok);
    EXPECT_EQ(H.Boxes.Shown[1].Icon, TMsgIcon::Information);
    EXPECT_EQ(savedWhileTelling, kNumbered);
    const auto log = H.LogMessages();
    EXPECT_EQ(log.front(), "Запущена процедура коррекции БД");
    EXPECT_EQ(CountPrefix(log, "Запись добавлена: "), 8u);
    EXPECT_TRUE(Contains(log, "Обнаружено 8 незафиксированных отливов"));
    EXPECT_EQ(log.back(), "Данные сохранены в базе данных");
    // 15 events of version-2 controllers come back (one per record they match); the bar follows them.
    EXPECT_EQ(H.Viewer.Lines.back(),
              (std::pair<std::int32_t, std::string>{20, "4) Проверка базы завершена!"}));
    EXPECT_EQ(H.Viewer.Positions.back(), 100.0);
    EXPECT_TRUE(H.Viewer.Finished);
    EXPECT_FALSE(H.Components.Database.Connected());
}

TEST_F(RestorationRunTest, TheConfirmationsDetailsListTheRowsToBeRestored) {
    H.Db.Execute(NumberingCase());
    H.Run();

    ASSERT_EQ(H.Boxes.Shown.size(), 2u);
    std::vector<std::string> lines;
    std::istringstream details(H.Boxes.Shown[0].Details);
    for (std::string line; std::getline(details, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1 + kNumbered.size()) << H.Boxes.Shown[0].Details;
    EXPECT_EQ(lines[0].rfind("Контроллер  Запись  Время", 0), 0u) << lines[0];
    for (std::size_t i = 0; i < kNumbered.size(); ++i) {
        std::istringstream cells(lines[i + 1]);
        std::string controller, record;
        cells >> controller >> record;
        EXPECT_EQ((std::vector<std::string>{controller, record}),
                  (std::vector<std::string>{kNumbered[i][0], kNumbered[i][1]}));
    }
    EXPECT_NE(lines[1].find("Иванов И.И. (№1001)"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(std::string("12") + DefaultFormatSettings().DecimalSeparator + "30"),
              std::string::npos)
        << lines[1];
}

TEST_F(RestorationRunTest, CancelInTheConfirmationLeavesTheDatabaseUnchanged) {
    H.Db.Execute(NumberingCase());
    H.Boxes.Answer = TModalResult::Cancel;
    H.Run();

    EXPECT_TRUE(H.Db.Query(kRestoredRows).empty());
    EXPECT_EQ(H.Boxes.Shown.size(), 1u);  // nothing saved, nothing to tell
    EXPECT_EQ(H.LogMessages().back(), "Сохранение данных ОТМЕНЕНО пользователем");
    EXPECT_FALSE(H.Components.TranWrite.InTransaction());
}

TEST_F(RestorationRunTest, ARefusedRowKeepsItsNumberUsedTheRunGoesOnAndTheConfirmationSaysSo) {
    H.Db.Execute(NumberingCase() + RefusedRecords(1, {8}));
    H.Run();

    TTextRows expected = kNumbered;
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(H.Db.Query(kRestoredRows), expected);
    const auto log = H.LogMessages();
    EXPECT_EQ(CountPrefix(log, "Ошибка при добавлении записи: TULVO=1; Запись=8;"), 1u);
    EXPECT_TRUE(Contains(log, "Обнаружено 7 незафиксированных отливов"));
    EXPECT_NE(H.LogText().find(" [ошиб] Сервер отказался вставить 1 записей, они не будут сохранены.\r\n"),
              std::string::npos);
    ASSERT_EQ(H.Boxes.Shown.size(), 2u);
    EXPECT_EQ(H.Boxes.Shown[0].Text, Confirmation(7, 1));
    EXPECT_EQ(H.Boxes.Shown[1].Text, "Данные сохранены в базе данных: 7 записей.");
    EXPECT_EQ(log.back(), "Данные сохранены в базе данных");
}

TEST_F(RestorationRunTest, NothingMissingEndsWithTheDatabaseInOrder) {
    for (const std::string& data :
         {std::string(), Event(1, "2024-05-01 08:00:00") + Record(1, 3, "2024-05-01 08:00:02")}) {
        TRunHarness run;
        run.Db.Execute(std::string(kStation) + data);
        run.Run();
        ASSERT_EQ(run.Boxes.Shown.size(), 1u);
        EXPECT_EQ(run.Boxes.Shown[0].Text, "База данных в порядке!");
        EXPECT_EQ(run.Boxes.Shown[0].Caption, "Сообщение");
        EXPECT_EQ(run.LogMessages().back(), "База данных в порядке!");
        EXPECT_TRUE(run.Db.Query(kRestoredRows).empty());
    }
}

// Rows were missing and the server took none of them: a failure, never "База данных в порядке!".
TEST_F(RestorationRunTest, EveryRowRefusedEndsTheRunAsAFailureWithNothingCommitted) {
    H.Db.Execute(NumberingCase() +
                 "ALTER TABLE TIDELOG ADD CONSTRAINT NONE_AT_ALL CHECK (TD_TURECID < 0);\n");
    H.Click(TRunHarness::InputsOf(H.Db));

    const std::string message =
        "Сервер отказался вставить 8 записей. Изменения не сохранены. Причины записаны в логе "
        "[RaruduzUZ.log].";
    ASSERT_EQ(H.Boxes.Shown.size(), 1u);
    EXPECT_EQ(H.Boxes.Shown[0].Text, message);
    EXPECT_EQ(H.Boxes.Shown[0].Caption, "Raruduzuz");
    EXPECT_EQ(H.Boxes.Shown[0].Icon, TMsgIcon::Error);
    EXPECT_EQ(CountPrefix(H.LogMessages(), "Ошибка при добавлении записи: "), 8u);
    ExpectLogEndsWithError(H, message);
    EXPECT_TRUE(H.Db.Query(kRestoredRows).empty());
    EXPECT_TRUE(H.Viewer.Finished);
    EXPECT_FALSE(H.Components.TranWrite.InTransaction());
    EXPECT_FALSE(H.Components.Database.Connected());
}

// A refused row far down a long run is still named in the details, which keep the first thousand
// rows and, after them, every refused one; the rows taken are saved.
TEST_F(RestorationRunTest, TheDetailsNameEveryRefusedRowAlsoPastTheFirstThousand) {
    H.Db.Execute(ManyMissing(1200) + RefusedRecords(1, {500, 1100, 1150}));
    H.Run();

    ASSERT_EQ(H.Boxes.Shown.size(), 2u);
    EXPECT_EQ(H.Boxes.Shown[0].Text, Confirmation(1197, 3));
    std::vector<std::string> lines;
    std::istringstream details(H.Boxes.Shown[0].Details);
    for (std::string line; std::getline(details, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1 + 1000 + 5u) << H.Boxes.Shown[0].Details.substr(0, 300);
    const std::vector<std::string> tail(lines.end() - 6, lines.end());
    const auto record = [](const std::string& line) {
        std::istringstream cells(line);
        std::string controller, number;
        cells >> controller >> number;
        return number;
    };
    EXPECT_EQ(record(tail[0]), "1000");
    EXPECT_EQ(tail[1], "… и ещё 99 записей");
    EXPECT_EQ(record(tail[2]), "1100");
    EXPECT_EQ(tail[3], "… и ещё 49 записей");
    EXPECT_EQ(record(tail[4]), "1150");
    EXPECT_EQ(tail[5], "… и ещё 50 записей");
    for (const std::string& refused : {lines[500], tail[2], tail[4]})
        EXPECT_TRUE(refused.ends_with("да")) << refused;
    EXPECT_EQ(H.Db.Query("SELECT COUNT(*) FROM TIDELOG WHERE GSM_ID = 1"), Rows({{"1197"}}));
}

TEST_F(RestorationRunTest, ACancelDuringTheScanRollsBackTheRowsInsertedSoFar) {
    H.Db.Execute(NumberingCase());
    // After four rows of controller 1 were found: the first went alone and was inserted, the other
    // three wait for a batch.
    H.Viewer.CancelAtCheck = 6;
    EXPECT_THROW(H.Run(), EProgressCancelByUser);

    EXPECT_EQ(H.Inserted, 1);
    EXPECT_TRUE(H.Db.Query(kRestoredRows).empty());
    EXPECT_TRUE(H.Boxes.Shown.empty());
    EXPECT_TRUE(H.Viewer.Finished);
    EXPECT_FALSE(H.Components.TranWrite.InTransaction());
    EXPECT_FALSE(H.Components.Database.Connected());
    EXPECT_EQ(CountPrefix(H.LogMessages(), "Запись добавлена: "), 1u);
    // The log says that the rows it named as added were not saved.
    EXPECT_EQ(LastLogLines(H, 2), (std::vector<std::string>{"Прервано пользователем!", kAddedRowsNotSaved}));
}

TEST_F(RestorationRunTest, AFailedConnectionShowsNoViewerAndLogsTheStartAndTheFailure) {
    H.Db.Execute(NumberingCase());
    try {
        H.Run("wrong password");
        ADD_FAILURE() << "the run went through";
    } catch (const EIBError& failure) {
        // The failure as its error box shows it, the sentence above the client's text.
        ExpectLogEndsWithError(H, ExplainedMessage(failure));
    }
    EXPECT_FALSE(H.Viewer.Created);
    EXPECT_EQ(H.LogMessages().front(), "Запущена процедура коррекции БД");
    // The components are ready for the next click.
    H.Run();
    EXPECT_EQ(H.Db.Query(kRestoredRows), kNumbered);
}

TEST_F(RestorationRunTest, ASecondRunRecognisesTheRecordsOfTheFirstOneAndInsertsNothing) {
    // Two events of an operator number of nobody, a second apart: each gets a record of its own.
    H.Db.Execute(NumberingCase() + Event(3, "2024-05-01 12:00:00", 1999) +
                 Event(3, "2024-05-01 12:00:01", 1999) + Event(3, "2024-05-01 13:00:00"));
    H.Run();
    const TTextRows first = H.Db.Query(kRestoredRows);
    ASSERT_EQ(first.size(), kNumbered.size() + 3);
    EXPECT_EQ(first.back(), (std::vector<std::string>{"3", "14", "1"}));

    H.Boxes.Shown.clear();
    H.Run();
    EXPECT_EQ(H.Inserted, 0);
    EXPECT_EQ(H.Db.Query(kRestoredRows), first);
    ASSERT_EQ(H.Boxes.Shown.size(), 1u);
    EXPECT_EQ(H.Boxes.Shown[0].Text, "База данных в порядке!");

    // A new missing event after them continues their numbering.
    H.Db.Execute(Event(3, "2024-05-01 14:00:00"));
    H.Run();
    EXPECT_EQ(H.Db.Query(kRestoredRows).back(), (std::vector<std::string>{"3", "15", "1"}));
}

TEST_F(RestorationRunTest, AFailedCommitRollsBackAndLeavesTheDatabaseUnchanged) {
    H.Db.Execute(NumberingCase() +
                 "CREATE EXCEPTION NO_COMMIT 'commit refused';\n"
                 "SET TERM ^ ;\n"
                 "CREATE TRIGGER REFUSE_RESTORED ON TRANSACTION COMMIT AS BEGIN "
                 "IF (EXISTS (SELECT * FROM TIDELOG WHERE GSM_ID = 1)) THEN EXCEPTION NO_COMMIT; END^\n"
                 "SET TERM ; ^\n");
    try {
        H.Run();
        ADD_FAILURE() << "the commit went through";
    } catch (const EIBError& failure) {
        EXPECT_NE(std::string(failure.what()).find("commit refused"), std::string::npos) << failure.what();
        // The failure ends the log, right after the question: whether a commit that failed saved
        // nothing is the server's message to say, not the run's.
        ExpectLogEndsWithError(H, ExplainedMessage(failure));
        const std::string text = H.LogText();
        EXPECT_NE(text.find(" Обнаружено 8 незафиксированных отливов\r\n"), std::string::npos);
        EXPECT_EQ(text.find(" [ошиб] ", text.find(" Обнаружено 8 незафиксированных отливов")),
                  text.rfind(" [ошиб] "));
    }
    EXPECT_TRUE(H.Db.Query(kRestoredRows).empty());
    EXPECT_EQ(H.Boxes.Shown.size(), 1u);  // the confirmation; the failure is the caller's to show
    EXPECT_FALSE(H.Components.TranWrite.InTransaction());
    EXPECT_FALSE(H.Components.Database.Connected());
}

TEST_F(RestorationRunTest, ARecordNumberWithNoNextOneEndsTheRunWithARollback) {
    // Controller 1 gets two rows found before controller 2's last record leaves no number: the first
    // went alone and was inserted, the second waits for a batch.
    H.Db.Execute(Event(1, "2024-05-01 08:00:00") + Event(1, "2024-05-01 09:00:00") +
                 Record(2, 2147483647, "2024-05-01 08:00:00") + Event(2, "2024-05-01 08:00:00") +
                 Event(2, "2024-05-01 09:00:00"));
    try {
        H.Run();
        ADD_FAILURE() << "the run went through";
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.Message(), "Контроллер 2: после записи №2147483647 нет следующего номера записи");
    }
    // The failure, and that the rows logged as added before it were not saved.
    ExpectLogEndsWithError(H, "Контроллер 2: после записи №2147483647 нет следующего номера записи",
                           kAddedRowsNotSaved);
    EXPECT_EQ(H.Inserted, 1);
    EXPECT_TRUE(H.Db.Query(kRestoredRows).empty());
    EXPECT_TRUE(H.Boxes.Shown.empty());
    EXPECT_TRUE(H.Viewer.Finished);
    EXPECT_FALSE(H.Components.Database.Connected());
}
