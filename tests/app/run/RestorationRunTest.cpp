// The restoration run against a real server: numbering, the outcomes of the confirmation,
// refused rows, cancellation with its rollback, connection failures and the second run.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/datetime/FormatSettings.h"
#include "platform/db/IBError.h"
#include "platform/sysutils/Exception.h"
#include "progress/ProgressViewer.h"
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
    EXPECT_EQ(H.Boxes.Shown[0].Text,
              "Будет вставлено 8 записей в таблицу отливов.\r\nВ данный момент программа отметила в логе\r\n"
              "[RaruduzUZ.log] все записи, которые будут\r\nвставлены в БД. \r\n"
              "Нажмите \"ОК\" для сохранения в базе данных\r\nНажмите \"ОТМЕНА\" для отмены изменений");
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

TEST_F(RestorationRunTest, ARefusedRowKeepsItsNumberUsedAndTheRunGoesOn) {
    H.Db.Execute(NumberingCase() + "ALTER TABLE TIDELOG ADD CONSTRAINT NO_EIGHT CHECK (TD_TURECID <> 8);\n");
    H.Run();

    TTextRows expected = kNumbered;
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(H.Db.Query(kRestoredRows), expected);
    const auto log = H.LogMessages();
    EXPECT_EQ(CountPrefix(log, "Ошибка при добавлении записи: TULVO=1; Запись=8;"), 1u);
    EXPECT_TRUE(Contains(log, "Обнаружено 7 незафиксированных отливов"));
    ASSERT_EQ(H.Boxes.Shown.size(), 2u);
    EXPECT_EQ(H.Boxes.Shown[1].Text, "Данные сохранены в базе данных: 7 записей.");
}

TEST_F(RestorationRunTest, EveryRowRefusedOrNothingMissingEndsWithTheDatabaseInOrder) {
    for (const std::string& data :
         {std::string(), Event(1, "2024-05-01 08:00:00") + Record(1, 3, "2024-05-01 08:00:02"),
          Event(2, "2024-05-02 08:00:00") + "ALTER TABLE TIDELOG ADD CONSTRAINT NONE_AT_ALL "
                                            "CHECK (TD_TURECID < 0);\n"}) {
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

TEST_F(RestorationRunTest, ACancelDuringTheScanRollsBackTheRowsInsertedSoFar) {
    H.Db.Execute(NumberingCase());
    H.Viewer.CancelAtCheck = 6;  // after four rows of controller 1 were restored
    EXPECT_THROW(H.Run(), EProgressCancelByUser);

    EXPECT_EQ(H.Inserted, 4);
    EXPECT_TRUE(H.Db.Query(kRestoredRows).empty());
    EXPECT_TRUE(H.Boxes.Shown.empty());
    EXPECT_TRUE(H.Viewer.Finished);
    EXPECT_FALSE(H.Components.TranWrite.InTransaction());
    EXPECT_FALSE(H.Components.Database.Connected());
    EXPECT_EQ(CountPrefix(H.LogMessages(), "Запись добавлена: "), 4u);
}

TEST_F(RestorationRunTest, AFailedConnectionShowsNoViewerAndLogsOnlyTheStart) {
    H.Db.Execute(NumberingCase());
    EXPECT_THROW(H.Run("wrong password"), EIBError);
    EXPECT_FALSE(H.Viewer.Created);
    EXPECT_EQ(H.LogMessages(), std::vector<std::string>{"Запущена процедура коррекции БД"});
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
    }
    EXPECT_TRUE(H.Db.Query(kRestoredRows).empty());
    EXPECT_EQ(H.Boxes.Shown.size(), 1u);  // the confirmation; the failure is the caller's to show
    EXPECT_EQ(H.LogMessages().back(), "Обнаружено 8 незафиксированных отливов");
    EXPECT_FALSE(H.Components.TranWrite.InTransaction());
    EXPECT_FALSE(H.Components.Database.Connected());
}

TEST_F(RestorationRunTest, ARecordNumberWithNoNextOneEndsTheRunWithARollback) {
    // Controller 1 gets two rows restored before controller 2's last record leaves no number.
    H.Db.Execute(Event(1, "2024-05-01 08:00:00") + Event(1, "2024-05-01 09:00:00") +
                 Record(2, 2147483647, "2024-05-01 08:00:00") + Event(2, "2024-05-01 08:00:00") +
                 Event(2, "2024-05-01 09:00:00"));
    try {
        H.Run();
        ADD_FAILURE() << "the run went through";
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.Message(), "Контроллер 2: после записи №2147483647 нет следующего номера записи");
    }
    EXPECT_EQ(H.Inserted, 2);
    EXPECT_TRUE(H.Db.Query(kRestoredRows).empty());
    EXPECT_TRUE(H.Boxes.Shown.empty());
    EXPECT_TRUE(H.Viewer.Finished);
    EXPECT_FALSE(H.Components.Database.Connected());
}
