#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FbTestServer.h"
#include "platform/db/IBError.h"

using ::testing::HasSubstr;

namespace {

class IBTransactionTest : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        if (HasFatalFailure()) return;
        Sql({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)"});
        Sql({"INSERT INTO T VALUES (1, 10)"});
    }
    // Runs one statement in `transaction`.
    void Exec(TIBTransaction& transaction, const char* sql) {
        TIBDataSet ds;
        ds.SetDatabase(&db);
        ds.SetTransaction(&transaction);
        ds.SetSelectSQL(sql);
        ds.ExecSQL();
    }
    // The number of rows of T as a fresh transaction sees them.
    int CommittedRows() {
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

    tr.StartTransaction();
    Exec(tr, "INSERT INTO T VALUES (2, 20)");
    tr.Commit();
    EXPECT_NO_THROW(tr.SetActive(false));
    EXPECT_EQ(CommittedRows(), 2);
}

TEST_F(IBTransactionTest, NowaitConflictFailsAtOnceAndLeavesTheTransactionUsable) {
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
    Exec(tr, "INSERT INTO T VALUES (2, 20)");
    tr.Commit();
    other.Rollback();
    EXPECT_EQ(CommittedRows(), 2);
}

TEST_F(IBTransactionTest, RefusedStatementUndoesItselfOnly) {
    tr.StartTransaction();
    Exec(tr, "INSERT INTO T VALUES (2, 20)");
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

}  // namespace
