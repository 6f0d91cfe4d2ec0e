/*
 * Runs TIBDataSet against a database whose table V has a column for each type under test, and
 * checks reading, parameters and error reports. The fixture creates V, starts the transaction and
 * ties ds to the database; rows are written either through Exec, which uses a data set of its own,
 * or by ds itself with parameters. OpenAll then reads the table back in ID order. The order of
 * calls matters: a new text discards the preparation and its values, so parameters are set after
 * SetSelectSQL and before ExecSQL.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "FbTestServer.h"
#include "platform/db/IBError.h"
#include "platform/text/Cp1251.h"

using ::testing::HasSubstr;

namespace {

class IBDataSetTest : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        // A fatal assertion leaves only the function it stands in, so without this check the
        // statements below would still run after a failed base SetUp.
        if (HasFatalFailure()) return;
        Sql(
            {"CREATE TABLE V (ID INTEGER NOT NULL, S SMALLINT, B BIGINT, N NUMERIC(15,2), W NUMERIC(15,4), "
             "F FLOAT, D DOUBLE PRECISION, TS TIMESTAMP, DT DATE, NAME1 VARCHAR(30), NAME2 VARCHAR(20), "
             "C CHAR(3))"});
        // Started once V exists; neither Exec nor OpenAll starts a transaction.
        tr.StartTransaction();
        ds.SetDatabase(&db);
    }
    void Exec(const std::string& sql) {
        TIBDataSet writer;
        writer.SetDatabase(&db);
        writer.SetSelectSQL(sql);
        writer.ExecSQL();
    }
    // Opens and fetches "SELECT * FROM V ORDER BY ID".
    void OpenAll() {
        ds.SetSelectSQL("SELECT * FROM V ORDER BY ID");
        ds.Open();
        // Without this RecordCount covers just the rows read so far, and the tests compare it with
        // the full count.
        ds.FetchAll();
    }

    TIBDataSet ds;
};

TEST_F(IBDataSetTest, ReadsEveryTypeAndNullsAsZeroOrEmpty) {
    Exec(
        "INSERT INTO V VALUES (1, -7, 5000000000, 12.35, 1.5, 0.25, 2.5, '2023-03-15 14:05:31.25', "
        "'2023-03-15', NULL, '" +
        Utf8ToCp1251("А-123-ВС") + "', 'ab')");
    Exec("INSERT INTO V (ID) VALUES (2)");
    OpenAll();
    ASSERT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.RecNo(), 1);
    // The lower-case name finds column S: the lookup ignores case.
    EXPECT_EQ(ds.FieldByName("s").AsInteger(), -7);
    EXPECT_EQ(ds.FieldByName("B").AsInt64(), 5000000000);
    EXPECT_EQ(ds.FieldByName("N").AsString(), "12.35");
    EXPECT_EQ(ds.FieldByName("N").AsInteger(), 12);
    EXPECT_DOUBLE_EQ(ds.FieldByName("F").AsFloat(), 0.25);
    EXPECT_DOUBLE_EQ(ds.FieldByName("D").AsFloat(), 2.5);
    // Dates count days from 1899-12-30, so 2023-03-15 is 45000, and 14:05:31.25 adds 50731.25 /
    // 86400 of a day. The tolerance of 1e-9 day is about 0.09 ms.
    EXPECT_NEAR(ds.FieldByName("TS").AsDateTime(), 45000.0 + (14 * 3600 + 5 * 60 + 31.25) / 86400, 1e-9);
    EXPECT_DOUBLE_EQ(ds.FieldByName("DT").AsDateTime(), 45000.0);
    EXPECT_TRUE(ds.FieldByName("NAME1").IsNull());
    EXPECT_EQ(ds.FieldByName("NAME2").AsString(), "А-123-ВС");
    // CHAR(3) comes back padded to its length, not trimmed.
    EXPECT_EQ(ds.FieldByName("C").AsString(), "ab ");

    ds.Next();
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 2);
    // Row 2 was inserted with its ID alone. The text of a NULL number or date is empty, not "0".
    for (const char* name : {"S", "B", "N", "F", "TS", "NAME1", "NAME2"}) {
        EXPECT_TRUE(ds.FieldByName(name).IsNull()) << name;
        EXPECT_EQ(ds.FieldByName(name).AsString(), "") << name;
    }
    EXPECT_EQ(ds.FieldByName("S").AsInteger(), 0);
    EXPECT_EQ(ds.FieldByName("TS").AsDateTime(), 0);
    // Standing on the last row is not yet the end; it takes one more Next to set Eof.
    ds.Next();
    EXPECT_TRUE(ds.Eof());
}

TEST_F(IBDataSetTest, EmptyResultIsAtItsEndWithNullFields) {
    OpenAll();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_EQ(ds.RecNo(), 0);
    // The columns are known even without a row, so a real name gives a NULL field while an unknown
    // one throws.
    EXPECT_TRUE(ds.FieldByName("ID").IsNull());
    EXPECT_THROW(ds.FieldByName("NO_SUCH_FIELD"), Exception);
}

TEST_F(IBDataSetTest, ParametersTakeTheirTypesAndOneNameFillsBothPlaces) {
    ds.SetSelectSQL(
        "INSERT INTO V (ID, S, W, F, D, N, TS, NAME1, NAME2) "
        "VALUES (:ID, :ID, :W, :F, :F, :F, :TS, :TEXT, :NOTHING)");
    EXPECT_FALSE(ds.Prepared());
    // Asking for a parameter prepares the statement, which is where the types of the parameters
    // come from.
    ds.ParamByName("id").SetAsInteger(7);
    EXPECT_TRUE(ds.Prepared());
    ds.ParamByName("W").SetAsInteger(3);    // an integer where the server expects NUMERIC(15,4)
    ds.ParamByName("F").SetAsFloat(12.3f);  // 12.30000019 in FLOAT, DOUBLE and NUMERIC(15,2)
    ds.ParamByName("TS").SetAsDateTime(45000.5 + 0.75 / 86400);  // fraction of a second dropped
    ds.ParamByName("TEXT").SetAsInteger(-42);                    // the server turns it into text
    ds.ParamByName("NOTHING").Clear();
    ds.ExecSQL();

    OpenAll();
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 7);
    EXPECT_EQ(ds.FieldByName("S").AsInteger(), 7);
    EXPECT_EQ(ds.FieldByName("W").AsString(), "3.0000");
    EXPECT_EQ(static_cast<float>(ds.FieldByName("F").AsFloat()), 12.3f);
    EXPECT_DOUBLE_EQ(ds.FieldByName("D").AsFloat(), static_cast<double>(12.3f));
    // The same 12.3f is rounded to the column's two decimals here, while DOUBLE above keeps the
    // float's inexact value.
    EXPECT_EQ(ds.FieldByName("N").AsString(), "12.30");
    EXPECT_DOUBLE_EQ(ds.FieldByName("TS").AsDateTime(), 45000.5);
    EXPECT_EQ(ds.FieldByName("NAME1").AsString(), "-42");
    EXPECT_TRUE(ds.FieldByName("NAME2").IsNull());
}

TEST_F(IBDataSetTest, NewTextDiscardsThePreparationAndItsValues) {
    ds.SetSelectSQL("INSERT INTO V (ID, S) VALUES (:ID, :S)");
    ds.ParamByName("ID").SetAsInteger(1);
    ds.ParamByName("S").SetAsInteger(5);
    ds.ExecSQL();
    // The text is the same as before, yet setting it still drops the preparation, and with it the
    // 5 given to S.
    ds.SetSelectSQL("INSERT INTO V (ID, S) VALUES (:ID, :S)");
    EXPECT_FALSE(ds.Prepared());
    ds.ParamByName("ID").SetAsInteger(2);
    ds.ExecSQL();  // S was not set again: NULL

    OpenAll();
    ds.Next();
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 2);
    EXPECT_TRUE(ds.FieldByName("S").IsNull());
}

TEST_F(IBDataSetTest, UnknownParameterIsNoServerError) {
    ds.SetSelectSQL("INSERT INTO V (ID) VALUES (:ID)");
    try {
        ds.ParamByName("OTHER");
        // FAIL returns from the test without throwing, so the handlers below see just what
        // ParamByName throws.
        FAIL() << "found a parameter the statement lacks";
    } catch (const EIBError&) {
        FAIL() << "reported as a server error";
    } catch (const Exception& e) {
        EXPECT_THAT(e.Message(), HasSubstr("OTHER"));
    }
}

TEST_F(IBDataSetTest, StatementTheServerRefusesCarriesItsText) {
    ds.SetSelectSQL("SELECT * FROM NO_SUCH_TABLE");
    try {
        ds.Open();
        FAIL() << "opened";
    } catch (const EIBError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("NO_SUCH_TABLE"));
    }
    // A refused Open must not leave the data set looking prepared.
    EXPECT_FALSE(ds.Prepared());
}

TEST_F(IBDataSetTest, NextReadsOnWithoutFetchAll) {
    for (int id = 1; id <= 3; ++id) Exec("INSERT INTO V (ID) VALUES (" + std::to_string(id) + ")");
    ds.SetSelectSQL("SELECT ID FROM V ORDER BY ID");
    ds.Open();
    // Open reads the first of the three rows; each Next reads another, so the count reaches 3 only
    // at the end of the loop.
    EXPECT_EQ(ds.RecordCount(), 1);
    int seen = 0;
    for (; !ds.Eof(); ds.Next()) EXPECT_EQ(ds.FieldByName("ID").AsInteger(), ++seen);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(ds.RecordCount(), 3);
}

}  // namespace
