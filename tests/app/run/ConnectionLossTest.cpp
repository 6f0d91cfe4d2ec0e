// A connection that dies under a run: the run's attachment dropped by an administrator in the
// scan, while a row is inserted or in the confirmation, and the server stopped in the scan and
// started again. The run commits nothing, a failure goes to the error box and to the log, and the
// next click on the same components connects afresh with the boxes' new values.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/run/RunEndLog.h"
#include "platform/db/IBErrorCauses.h"
#include "tests/app/run/RunHarness.h"
#include "tests/app/run/StationCases.h"
#include "tests/support/firebird/PrivateFirebirdServer.h"

namespace {

// Controller 1's rows are missing, missing, matched, missing, missing: the connection is lost at
// the check of the fourth row, after two rows were found. The first went alone and was inserted; the
// second waits for a batch, and so for the connection that is gone.
constexpr int kLossAtCheck = 4;
constexpr std::int32_t kInsertedBeforeLoss = 1;

// The user attachments to the run's database other than the asking one.
TTextRows OtherAttachments(const TStationTestDatabase& db) {
    return db.Query(
        "SELECT MON$ATTACHMENT_ID FROM MON$ATTACHMENTS "
        "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0");
}

// Drops the run's one attachment from a second connection, as an administrator would.
void DropRunAttachment(const TStationTestDatabase& db) {
    const TTextRows attachments = OtherAttachments(db);
    ASSERT_EQ(attachments.size(), 1u) << "the run should hold one attachment";
    db.Execute("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = " + attachments[0][0] + ";");
}

// The run ended with the error box alone, which names the `failure`, its rows rolled back and its
// components closed.
void ExpectFailedRunLeftNothing(const TRunHarness& h, const std::string& failure) {
    // The loss is noticed at the run's next call to the server: with found rows waiting for their
    // batch, that may come some events later.
    EXPECT_GE(h.Viewer.Checks, kLossAtCheck);
    EXPECT_EQ(h.Inserted, kInsertedBeforeLoss);
    ASSERT_EQ(h.Boxes.Shown.size(), 1u);
    EXPECT_EQ(h.Boxes.Shown[0].Caption, "Raruduzuz");
    EXPECT_EQ(h.Boxes.Shown[0].Buttons, TMsgButtons::Ok);
    EXPECT_NE(h.Boxes.Shown[0].Text.find(failure), std::string::npos) << h.Boxes.Shown[0].Text;
    EXPECT_TRUE(h.Viewer.Finished);
    EXPECT_FALSE(h.Components.TranWrite.InTransaction());
    EXPECT_FALSE(h.Components.Database.Connected());
    EXPECT_TRUE(h.Db.Query(kRestoredRows).empty());
}

// The log ends with the failure as the error box shows it (the sentence of a lost connection
// above the client's text), and with the line that says the rows logged as added were not saved.
void ExpectLogTellsOfTheLostConnection(const TRunHarness& h) {
    const std::string text = h.LogText();
    const std::size_t error = text.rfind(" [ошиб] " + IBErrorAdvice(TIBErrorCause::ConnectionLost) + "\r\n");
    ASSERT_NE(error, std::string::npos) << text;
    EXPECT_EQ(text.find(" [ошиб] ", error + 1), std::string::npos) << "an error line after the failure";
    EXPECT_EQ(h.LogMessages().back(), kAddedRowsNotSaved);
}

// The next click, with the file box naming another station database on `server`, restores that
// database's rows through a new connection.
void ExpectNextClickConnectsAfresh(TRunHarness& h, const TFbServerSettings& server) {
    TStationTestDatabase other(server, TTestSchema::Station, "run");
    other.Execute(kStation + NumberingCase());
    h.Boxes.Shown.clear();
    h.Viewer = TViewerRecord();
    h.Click(TRunHarness::InputsOf(other));

    ASSERT_EQ(h.Boxes.Shown.size(), 2u);
    EXPECT_EQ(h.Boxes.Shown[0].Caption, "Внимание!") << h.Boxes.Shown[0].Text;
    EXPECT_EQ(h.Boxes.Shown[1].Caption, "Сообщение") << h.Boxes.Shown[1].Text;
    EXPECT_EQ(other.Query(kRestoredRows), kNumbered);
    EXPECT_TRUE(h.Db.Query(kRestoredRows).empty());
    EXPECT_FALSE(h.Components.Database.Connected());
}

}  // namespace

TEST(ConnectionLossTest, AnAttachmentDroppedInTheScanFailsTheRunAndTheNextClickConnectsAfresh) {
    TRunHarness h;
    h.Db.Execute(kStation + NumberingCase());
    h.Viewer.ActAtCheck = kLossAtCheck;
    h.Viewer.Act = [&h] { DropRunAttachment(h.Db); };
    h.Click(TRunHarness::InputsOf(h.Db));

    ExpectFailedRunLeftNothing(h, "connection shutdown");
    ExpectLogTellsOfTheLostConnection(h);
    EXPECT_TRUE(OtherAttachments(h.Db).empty());
    ExpectNextClickConnectsAfresh(h, h.Db.Server());
}

// The connection ended by an administrator while the run's last row is inserted: the row is not
// refused and the run does not go on to ask about the rows before it; it ends there, with the error
// box. The first row went alone; the other seven shared the lost batch.
TEST(ConnectionLossTest, AConnectionEndedWhileARowIsInsertedEndsTheRunAtThatRow) {
    TRunHarness h;
    h.Db.Execute(kStation + NumberingCase() + SlowInsertionOfRecord(3, 11));
    std::jthread administrator([&h] {
        if (WaitUntilTheSlowInsertionRuns(h.Db)) DropRunAttachment(h.Db);
    });
    h.Click(TRunHarness::InputsOf(h.Db));
    administrator.join();

    EXPECT_EQ(h.Inserted, 1);
    ASSERT_EQ(h.Boxes.Shown.size(), 1u);
    EXPECT_EQ(h.Boxes.Shown[0].Caption, "Raruduzuz");
    EXPECT_EQ(h.Boxes.Shown[0].Icon, TMsgIcon::Error);
    EXPECT_EQ(h.Boxes.Shown[0].Text.rfind(IBErrorAdvice(TIBErrorCause::ConnectionLost) + "\r\n", 0), 0u)
        << h.Boxes.Shown[0].Text;
    EXPECT_NE(h.Boxes.Shown[0].Text.find("connection shutdown"), std::string::npos) << h.Boxes.Shown[0].Text;
    EXPECT_EQ(h.LogText().find("Ошибка при добавлении записи"), std::string::npos) << h.LogText();
    ExpectLogTellsOfTheLostConnection(h);
    EXPECT_TRUE(h.Viewer.Finished);
    EXPECT_FALSE(h.Components.TranWrite.InTransaction());
    EXPECT_FALSE(h.Components.Database.Connected());
    EXPECT_TRUE(h.Db.Query(kRestoredRows).empty());
    EXPECT_TRUE(OtherAttachments(h.Db).empty());
    ExpectNextClickConnectsAfresh(h, h.Db.Server());
}

// The connection dropped while the user reads the confirmation: the server refuses the first
// calls that follow, the commit or the rollback, and the next click must not meet the dead
// connection or its transaction.
TEST(ConnectionLossTest, AnAttachmentDroppedInTheConfirmationCommitsNothingAndTheNextClickConnectsAfresh) {
    for (const TModalResult answer : {TModalResult::Ok, TModalResult::Cancel}) {
        SCOPED_TRACE(answer == TModalResult::Ok ? "OK" : "Cancel");
        TRunHarness h;
        h.Db.Execute(kStation + NumberingCase());
        h.Boxes.Answer = answer;
        h.Boxes.WhileAsking = [&h] { DropRunAttachment(h.Db); };
        h.Click(TRunHarness::InputsOf(h.Db));

        ASSERT_FALSE(h.Boxes.Shown.empty());
        EXPECT_EQ(h.Boxes.Shown[0].Caption, "Внимание!");
        // A refused commit is the run's failure; after a Cancel the run has none to report.
        if (answer == TModalResult::Ok) {
            ASSERT_EQ(h.Boxes.Shown.size(), 2u);
            EXPECT_NE(h.Boxes.Shown[1].Text.find("connection"), std::string::npos) << h.Boxes.Shown[1].Text;
        } else {
            EXPECT_EQ(h.Boxes.Shown.size(), 1u);
        }
        EXPECT_EQ(h.Inserted, static_cast<std::int32_t>(kNumbered.size()));
        EXPECT_FALSE(h.Components.TranWrite.InTransaction());
        EXPECT_FALSE(h.Components.Database.Connected());
        EXPECT_TRUE(h.Db.Query(kRestoredRows).empty());
        h.Boxes.WhileAsking = nullptr;
        h.Boxes.Answer = TModalResult::Ok;
        ExpectNextClickConnectsAfresh(h, h.Db.Server());
    }
}

// The server of this test is its own: stopping the shared one would fail the tests beside it.
TEST(ConnectionLossTest, AServerStoppedInTheScanFailsTheRunAndTheNextClickConnectsAfresh) {
    TPrivateFirebirdServer server;
    TRunHarness h(server.Settings());
    h.Db.Execute(kStation + NumberingCase());
    h.Viewer.ActAtCheck = kLossAtCheck;
    h.Viewer.Act = [&server] { server.Stop(); };
    h.Click(TRunHarness::InputsOf(h.Db));
    server.Start();

    // The client's text tells of the lost connection ("Error writing data to the connection.").
    ExpectFailedRunLeftNothing(h, "connection");
    ExpectLogTellsOfTheLostConnection(h);
    ExpectNextClickConnectsAfresh(h, server.Settings());
}

// Twenty rows of controller 1 to restore: after the first row, alone, they go many to an execution, and
// record 12 lies inside such a batch. The connection ended while the server inserts that batch fails the run
// as a lost connection, with no row taken for refused and nothing committed; the next run restores every row.
TEST(ConnectionLossTest, AConnectionEndedInTheMiddleOfABatchCommitsNothingAndTheNextRunRestoresEverything) {
    constexpr int kRows = 20;
    std::string events;
    for (int minute = 10; minute < 10 + kRows; ++minute)
        events += Event(1, ("2024-05-01 08:" + std::to_string(minute) + ":00").c_str());
    TRunHarness h;
    h.Db.Execute(kStation + events + SlowInsertionOfRecord(1, 12));
    std::jthread administrator([&h] {
        if (WaitUntilTheSlowInsertionRuns(h.Db)) DropRunAttachment(h.Db);
    });
    h.Click(TRunHarness::InputsOf(h.Db));
    administrator.join();

    // Row 1 went alone; 2 to 17, 11 among them, shared the lost batch with 12.
    EXPECT_EQ(h.Inserted, 1);
    ASSERT_EQ(h.Boxes.Shown.size(), 1u);
    EXPECT_EQ(h.Boxes.Shown[0].Icon, TMsgIcon::Error);
    EXPECT_EQ(h.Boxes.Shown[0].Text.rfind(IBErrorAdvice(TIBErrorCause::ConnectionLost) + "\r\n", 0), 0u)
        << h.Boxes.Shown[0].Text;
    EXPECT_EQ(h.LogText().find("Ошибка при добавлении записи"), std::string::npos) << h.LogText();
    ExpectLogTellsOfTheLostConnection(h);
    EXPECT_FALSE(h.Components.Database.Connected());
    EXPECT_TRUE(h.Db.Query(kRestoredRows).empty());

    h.Db.Execute("DROP TRIGGER SLOW_INSERTION;\n");
    h.Boxes.Shown.clear();
    h.Viewer = TViewerRecord();
    h.Click(TRunHarness::InputsOf(h.Db));
    ASSERT_EQ(h.Boxes.Shown.size(), 2u);
    EXPECT_EQ(h.Boxes.Shown[1].Text, "Данные сохранены в базе данных: 20 записей.");
    TTextRows restored;
    for (int number = 1; number <= kRows; ++number) restored.push_back({"1", std::to_string(number), "1"});
    EXPECT_EQ(h.Db.Query(kRestoredRows), restored);
}
