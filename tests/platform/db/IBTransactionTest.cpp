/*
 * Runs transactions against a real database and judges them by the rows that survive. The fixture
 * leaves one committed row in T; a test then works through tr, ends it by commit, rollback,
 * deactivation or a lost connection, and counts the rows with CommittedRows in a second
 * transaction. An expected count is therefore the seeded row plus whatever was really committed.
 * Exec neither starts nor ends a transaction, so each test does both itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "FbTestServer.h"
#include "platform/db/IBError.h"
#include "tests/support/firebird/FirebirdTool.h"

using ::testing::HasSubstr;

namespace {

class IBTransactionTest : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function; without this check
        // the statements below would run with no database behind them.
        if (HasFatalFailure()) return;
        Sql({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)"});
        Sql({"INSERT INTO T VALUES (1, 10)"});
    }
    // Runs one statement in `transaction`.
    void Exec(TIBTransaction& transaction, const char* sql) {
        // The data set lives for this one statement only, and an EIBError from the server passes
        // through to the caller.
        TIBDataSet ds;
        ds.SetDatabase(&db);
        ds.SetTransaction(&transaction);
        ds.SetSelectSQL(sql);
        ds.ExecSQL();
    }
    // Drops every attachment to the database but the dropping one, as an administrator would.
    void DropOtherAttachments() {
        // isql connects as a separate attachment. CURRENT_CONNECTION spares that one, and the
        // system flag leaves the server's own attachments alone.
        const TToolResult drop = RunIsql("CONNECT '" + db.DatabaseName() +
                                             "';\nDELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> "
                                             "CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0;\nCOMMIT;\n",
                                         server.password);
        ASSERT_EQ(drop.exitCode, 0) << drop.output;
    }
    // The number of rows of T as a fresh transaction sees them.
    int CommittedRows() {
        // Needs db to be connected. The data set is declared after the reader and so is destroyed
        // first, while its transaction still exists.
        TIBTransaction reader;
        reader.SetDefaultDatabase(&db);
        reader.StartTransaction();
        TIBDataSet ds;
        ds.SetDatabase(&db);
        ds.SetTransaction(&reader);
        ds.SetSelectSQL("SELECT COUNT(*) AS N FROM T");
        ds.Open();
        return ds.FieldByName("N").AsInteger();
    }
};

TEST_F(IBTransactionTest, CommitKeepsAndRollbackDropsTheRows) {
    tr.StartTransaction();
    Exec(tr, "INSERT INTO T VALUES (2, 20)");
    tr.Commit();
    EXPECT_FALSE(tr.InTransaction());
    tr.StartTransaction();
    Exec(tr, "INSERT INTO T VALUES (3, 30)");
    tr.Rollback();
    EXPECT_EQ(CommittedRows(), 2);
}

TEST_F(IBTransactionTest, BecomingInactiveRollsBackOnlyAnOpenTransaction) {
    tr.StartTransaction();
    Exec(tr, "INSERT INTO T VALUES (2, 20)");
    tr.SetActive(false);
    EXPECT_FALSE(tr.Active());
    EXPECT_EQ(CommittedRows(), 1);

    // Inserting ID 2 again works only because the first insert was rolled back; otherwise the
    // primary key would refuse it.
    tr.StartTransaction();
    Exec(tr, "INSERT INTO T VALUES (2, 20)");
    tr.Commit();
    EXPECT_NO_THROW(tr.SetActive(false));
    EXPECT_EQ(CommittedRows(), 2);
}

TEST_F(IBTransactionTest, NowaitConflictFailsAtOnceAndLeavesTheTransactionUsable) {
    // This transaction keeps its update of row 1 uncommitted. Both run on one thread, so if tr
    // waited for the lock, the test would hang, as nothing could ever release it.
    TIBTransaction other;
    other.SetDefaultDatabase(&db);
    other.StartTransaction();
    Exec(other, "UPDATE T SET V = 11 WHERE ID = 1");

    tr.StartTransaction();
    try {
        Exec(tr, "UPDATE T SET V = 12 WHERE ID = 1");
        FAIL() << "no lock conflict";
    } catch (const EIBError& e) {
        // The client's lines are joined by CR LF, as every text of the program.
        EXPECT_THAT(e.Message(), HasSubstr("deadlock\r\n-update conflicts with concurrent update"));
    }
    // The failed update has not ended tr: a row that nobody else holds can still be inserted and
    // committed, giving 2.
    Exec(tr, "INSERT INTO T VALUES (2, 20)");
    tr.Commit();
    other.Rollback();
    EXPECT_EQ(CommittedRows(), 2);
}

TEST_F(IBTransactionTest, RefusedStatementUndoesItselfOnly) {
    tr.StartTransaction();
    Exec(tr, "INSERT INTO T VALUES (2, 20)");
    // ID 1 is taken by the seeded row. The inserts before and after the refusal both survive, so
    // the count is 1 + 2 = 3.
    EXPECT_THROW(Exec(tr, "INSERT INTO T VALUES (1, 99)"), EIBError);
    Exec(tr, "INSERT INTO T VALUES (3, 30)");
    tr.Commit();
    EXPECT_EQ(CommittedRows(), 3);
}

TEST_F(IBTransactionTest, ReadCommittedSeesRowsCommittedMeanwhile) {
    tr.StartTransaction();
    TIBDataSet ds;
    ds.SetDatabase(&db);
    ds.SetSelectSQL("SELECT COUNT(*) AS N FROM T");
    ds.Open();
    EXPECT_EQ(ds.FieldByName("N").AsInteger(), 1);
    Sql({"INSERT INTO T VALUES (2, 20)"});
    // Opened again without a Close, the data set must run its query anew. A snapshot transaction
    // would still answer 1 here.
    ds.Open();
    EXPECT_EQ(ds.FieldByName("N").AsInteger(), 2);
}

TEST_F(IBTransactionTest, DisconnectRollsBackAnOpenTransaction) {
    tr.StartTransaction();
    Exec(tr, "INSERT INTO T VALUES (2, 20)");
    db.Close();
    EXPECT_FALSE(tr.InTransaction());
    db.Open();
    EXPECT_EQ(CommittedRows(), 1);
}

// Each way of ending a connection that the server dropped leaves the components closed, so that
// the next Open connects afresh: the server refuses the first calls after the drop, and a failed
// commit keeps its transaction for the rollback.
TEST_F(IBTransactionTest, ADroppedConnectionEndsWhateverTheServerAnswers) {
    // Swallows EIBError only, since the server may or may not report the lost connection at a
    // given step; any other exception still fails the test.
    const auto quietly = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const EIBError&) {
        }
    };
    const struct {
        const char* name;
        std::function<void()> end;
    } ways[] = {
        {"close", [&] { quietly([&] { db.Close(); }); }},
        {"rollback, close",
         [&] {
             quietly([&] { tr.Rollback(); });
             // Even a rollback that throws must leave the transaction inactive.
             EXPECT_FALSE(tr.InTransaction());
             quietly([&] { db.Close(); });
         }},
        {"commit, rollback, close",
         [&] {
             EXPECT_THROW(tr.Commit(), EIBError);
             EXPECT_TRUE(tr.InTransaction());
             quietly([&] { tr.Rollback(); });
             quietly([&] { db.Close(); });
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        if (!db.Connected()) db.Open();
        tr.StartTransaction();
        // The same ID serves every round, because no round's insert outlives its dropped
        // connection. The count after each is 1.
        Exec(tr, "INSERT INTO T VALUES (2, 20)");
        DropOtherAttachments();
        way.end();
        EXPECT_FALSE(tr.InTransaction());
        EXPECT_FALSE(db.Connected());
        db.Open();
        EXPECT_EQ(CommittedRows(), 1);
    }
}

TEST_F(IBTransactionTest, ARefusedCommitKeepsItsTransactionForTheRollback) {
    Sql({"CREATE EXCEPTION NO_COMMIT 'commit refused'"});
    // The trigger runs inside the committing transaction and so sees its uncommitted row 2.
    // Commits made while T has no such row pass, and the fixture's other work is not disturbed.
    Sql(
        {"CREATE TRIGGER REFUSE_COMMIT ON TRANSACTION COMMIT AS BEGIN "
         "IF (EXISTS (SELECT * FROM T WHERE ID = 2)) THEN EXCEPTION NO_COMMIT; END"});
    tr.StartTransaction();
    Exec(tr, "INSERT INTO T VALUES (2, 20)");
    EXPECT_THROW(tr.Commit(), EIBError);
    EXPECT_TRUE(tr.InTransaction());
    tr.Rollback();
    EXPECT_EQ(CommittedRows(), 1);
}

}  // namespace
