// Rows inserted many to a round trip against the real server: whatever the batches, the rows
// committed, the numbers refused and the log lines are those that one insert per row gives.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/run/StationComponents.h"
#include "app/station/TideLogBatchInsertion.h"
#include "app/station/TideLogBlockSql.h"
#include "app/station/TideLogInsertion.h"
#include "logger/QLXLogger.h"
#include "platform/sysutils/System.h"
#include "platform/text/Cp1251.h"
#include "tests/app/support/LogMessages.h"
#include "tests/support/firebird/StationTestDatabase.h"

namespace {

// Controller 1, whose restored rows (GSM_ID 1) with the `refused` record numbers a trigger refuses
// with the exception ROW_REFUSED ("row refused").
std::string StationRefusing(const std::vector<int>& refused) {
    std::string list = "0";
    for (const int number : refused) list += ", " + std::to_string(number);
    return "INSERT INTO TULVO (TU_ID, TU_VERSION) VALUES (1, 2);\n"
           "CREATE EXCEPTION ROW_REFUSED 'row refused';\n"
           "SET TERM ^ ;\n"
           "CREATE TRIGGER REFUSE_ROWS FOR TIDELOG BEFORE INSERT AS BEGIN "
           "IF (NEW.GSM_ID = 1 AND NEW.TD_TURECID IN (" +
           list +
           ")) THEN EXCEPTION ROW_REFUSED; END^\n"
           "SET TERM ; ^\n";
}

// Records 1 to `count` of controller 1, each with values of its own.
std::vector<TTideLogRow> RowsToRestore(int count) {
    std::vector<TTideLogRow> rows;
    for (int number = 1; number <= count; ++number) {
        TTideLogRow row;
        row.Controller = 1;
        row.RecordNumber = number;
        row.Office = number % 3;
        row.OpId = number % 2 == 0 ? number : 0;
        row.CarId = number % 5;
        row.Time = 45000.25 + number / 1440.0 + 0.5 / 86400.0;
        row.Litres = LitresOfTenths(number * 37);
        row.OpNumber = 1000 + number;
        row.CarNumber = 2000 + number;
        row.OpShortName = "Оператор " + std::to_string(number);
        row.CarText = number % 4 == 0 ? "" : "А" + std::to_string(number) + "ВС";
        rows.push_back(row);
    }
    return rows;
}

// What a database and its log hold after the rows were inserted and committed.
struct TOutcome {
    TTextRows Committed;
    std::vector<std::string> Log;
    std::string LogText;
    std::vector<int> RefusedNumbers;
    int MostBlockRows = 0;  // the rows a block held at most in the end
};

constexpr const char* kCommittedRows =
    "SELECT TU_ID, TD_TURECID, OP_OFCID, OP_ID, CAR_OFCID, CAR_ID, TD_TIME, GSM_ID, TD_LITERS, "
    "TD_TEHTIDE, TRK_NUM, TC_NUM, TD_ISTIDE, TD_UDVES FROM TIDELOG ORDER BY TD_TURECID";

std::filesystem::path UniqueLogPath() {
    static std::atomic<int> counter{0};
    return TempFolder() + "raruduz-batch-test-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++counter) + ".log";
}

// Inserts `rows` into a fresh station that refuses `refused`, in batches of at most `blockRows`
// rows, or one insert per row when `blockRows` is 0, and commits.
TOutcome Insert(const std::vector<TTideLogRow>& rows, const std::vector<int>& refused, int blockRows) {
    TStationTestDatabase station;
    station.Execute(StationRefusing(refused));
    const std::filesystem::path logPath = UniqueLogPath();
    TOutcome outcome;
    {
        TQLXLogger log(logPath.string());
        TStationComponents c;
        c.Database.SetDatabaseName(station.ConnectionString());
        c.Database.Params().SetValue("user_name", "SYSDBA");
        c.Database.Params().SetValue("password", station.Password());
        c.Database.Open();
        c.TranWrite.StartTransaction();
        if (blockRows == 0) {
            for (TTideLogRow row : rows)
                if (!InsertTideLogRow(c.dsTideLogW, log, row))
                    outcome.RefusedNumbers.push_back(row.RecordNumber);
        } else {
            std::vector<int> answered;
            TTideLogBatchInsertion insertion(
                c.dsTideLogW, log,
                [&](const TTideLogRow& row) {
                    answered.push_back(row.RecordNumber);
                    if (row.Refused) outcome.RefusedNumbers.push_back(row.RecordNumber);
                },
                blockRows, 0);
            for (const TTideLogRow& row : rows) insertion.Add(row);
            insertion.Flush();
            outcome.MostBlockRows = insertion.MostRows();
            EXPECT_EQ(answered.size(), rows.size());
            for (std::size_t i = 0; i < answered.size(); ++i)
                EXPECT_EQ(answered[i], rows[i].RecordNumber) << "answered out of order";
        }
        c.TranWrite.Commit();
        c.Database.Close();
    }
    outcome.Committed = station.Query(kCommittedRows);
    outcome.Log = LogMessagesOf(logPath);
    std::ifstream file(logPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    outcome.LogText = Cp1251ToUtf8(bytes.str());
    file.close();
    std::filesystem::remove(logPath);
    return outcome;
}

// The record numbers among `committed` rows, each counted once.
std::size_t DistinctNumbers(const TTextRows& committed) {
    std::set<std::string> numbers;
    for (const auto& row : committed) numbers.insert(row[1]);
    return numbers.size();
}

struct TBatchCase {
    const char* name;
    int rows;
    std::vector<int> refused;
};

// Batches of 4 rows: 1-4, 5-8, 9-...; a refused row is sent alone, and the batch after it starts
// with the next row.
const TBatchCase kBatchCases[] = {
    {"one more row than a batch holds", 5, {}},
    {"the first row of a batch", 8, {1}},
    {"the last row of a batch", 8, {4}},
    {"the first of the next batch, the one after it and the last row", 9, {5, 6, 9}},
    {"every row", 5, {1, 2, 3, 4, 5}},
};

}  // namespace

TEST(TideLogBatchInsertionTest, BatchesCommitAndLogWhatOneInsertPerRowDoes) {
    TQLXLoggerUnit loggerUnit;
    for (const TBatchCase& c : kBatchCases) {
        SCOPED_TRACE(c.name);
        const std::vector<TTideLogRow> rows = RowsToRestore(c.rows);
        const TOutcome oneByOne = Insert(rows, c.refused, 0);
        const TOutcome batched = Insert(rows, c.refused, 4);
        EXPECT_EQ(batched.MostBlockRows, 4) << "the server refused a block";

        EXPECT_EQ(oneByOne.RefusedNumbers, c.refused);
        EXPECT_EQ(batched.RefusedNumbers, c.refused);
        EXPECT_EQ(batched.Committed.size(), rows.size() - c.refused.size());
        EXPECT_EQ(batched.Committed, oneByOne.Committed);
        EXPECT_EQ(batched.Log, oneByOne.Log);
        // Each refusal's line carries the server's message below the row.
        int refusals = 0;
        for (const std::string& line : batched.Log)
            if (line.find("Ошибка при добавлении записи: ") != std::string::npos) ++refusals;
        EXPECT_EQ(refusals, static_cast<int>(c.refused.size()));
        int messages = 0;
        for (std::size_t at = batched.LogText.find("row refused"); at != std::string::npos;
             at = batched.LogText.find("row refused", at + 1))
            ++messages;
        EXPECT_EQ(messages, static_cast<int>(c.refused.size()));
    }
}

// A request of the server holds at most 256 tables: the block of the program's size is taken as it
// is, one of 300 rows is refused when prepared and taken with half the rows; the rows of either
// are all inserted once.
TEST(TideLogBatchInsertionTest, ABlockTooLargeForTheServerIsHalved) {
    TQLXLoggerUnit loggerUnit;
    const struct {
        int blockRows, heldRows;
    } cases[] = {{TTideLogBatchInsertion::kMostBlockRows, TTideLogBatchInsertion::kMostBlockRows},
                 {300, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blockRows);
        const std::vector<TTideLogRow> rows = RowsToRestore(c.blockRows + 1);
        const TOutcome batched = Insert(rows, {}, c.blockRows);
        EXPECT_EQ(batched.MostBlockRows, c.heldRows);
        EXPECT_EQ(batched.Committed.size(), rows.size());
        EXPECT_EQ(DistinctNumbers(batched.Committed), rows.size());
    }
}
