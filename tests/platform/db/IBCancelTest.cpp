// Cancelling a call from another thread: a select the server is still working on stops with the
// cancel's own failure, the connection stays usable, and a cancel with nothing running reaches
// nothing. Reading the rows stops at what the caller's check throws.

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "FbTestServer.h"
#include "platform/db/IBError.h"

namespace {

using namespace std::chrono_literals;

// A select that keeps the server busy for about a minute in one call.
constexpr const char* kBusySelect = "SELECT SPIN(200000000) FROM RDB$DATABASE";

class IBCancelTest : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        if (HasFatalFailure()) return;
        Sql(
            {"CREATE FUNCTION SPIN (N INTEGER) RETURNS INTEGER AS DECLARE I INTEGER = 0; "
             "BEGIN WHILE (I < N) DO I = I + 1; RETURN I; END"});
        ds.SetDatabase(&db);
    }

    // Waits on a connection of its own until the server runs `kBusySelect`; false after a minute.
    bool WaitUntilServerRunsBusySelect() const {
        TIBDatabase monitor;
        monitor.SetDatabaseName(db.DatabaseName());
        monitor.Params().SetValue("user_name", "SYSDBA");
        monitor.Params().SetValue("password", server.password);
        monitor.Open();
        TIBTransaction snapshot;
        snapshot.SetDefaultDatabase(&monitor);
        TIBDataSet statements;
        statements.SetDatabase(&monitor);
        statements.SetTransaction(&snapshot);
        statements.SetSelectSQL(
            "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND MON$SQL_TEXT STARTING WITH 'SELECT "
            "SPIN'");
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline) {
            // The monitoring tables hold still for a whole transaction: each look takes a new one.
            snapshot.StartTransaction();
            statements.Open();
            const bool running = statements.FieldByName("COUNT").AsInteger() > 0;
            statements.Close();
            snapshot.Commit();
            if (running) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    TIBDataSet ds;
};

TEST_F(IBCancelTest, ACancelFromAnotherThreadStopsTheSelectTheServerIsWorkingOn) {
    tr.StartTransaction();
    ds.SetSelectSQL(kBusySelect);
    bool seen = false;
    bool cancelled = false;
    std::thread canceller([&] {
        seen = WaitUntilServerRunsBusySelect();
        cancelled = db.CancelOperation();
    });
    try {
        ds.Open();
        ADD_FAILURE() << "the select ran to its end";
    } catch (const EIBError& failure) {
        EXPECT_TRUE(failure.Cancelled()) << failure.what();
    }
    canceller.join();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(cancelled);

    // The connection goes on: the transaction rolls back and the next select runs.
    db.WithdrawCancel();
    tr.Rollback();
    tr.StartTransaction();
    ds.SetSelectSQL("SELECT 7 AS SEVEN FROM RDB$DATABASE");
    ds.Open();
    EXPECT_EQ(ds.FieldByName("SEVEN").AsInteger(), 7);
}

TEST_F(IBCancelTest, ACancelWithNothingRunningReachesNothing) {
    tr.StartTransaction();
    EXPECT_FALSE(db.CancelOperation());
    ds.SetSelectSQL("SELECT 7 AS SEVEN FROM RDB$DATABASE");
    ds.Open();
    EXPECT_EQ(ds.FieldByName("SEVEN").AsInteger(), 7);
    ds.Close();
    tr.Commit();

    db.Close();
    EXPECT_FALSE(db.CancelOperation());
    db.WithdrawCancel();  // nothing to withdraw, and no failure
    db.Open();
}

TEST_F(IBCancelTest, ReadingTheRowsStopsAtWhatTheCheckThrows) {
    tr.StartTransaction();
    ds.SetSelectSQL("SELECT R.RDB$RELATION_ID FROM RDB$RELATIONS R");
    ds.Open();
    std::vector<int> counts;
    EXPECT_THROW(ds.FetchAll([&counts](int rowsRead) {
        counts.push_back(rowsRead);
        if (rowsRead == 5) throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(counts, (std::vector<int>{2, 3, 4, 5}));  // Open read the first row
    EXPECT_EQ(ds.RecordCount(), 5);
    // The rest is still there to read.
    ds.FetchAll();
    EXPECT_GT(ds.RecordCount(), 5);
}

}  // namespace
