/*
 * Tests the Firebird test database against a real server: creating and filling it, failing
 * statements, separate names and the drop. The first three tests work only where the FB_TEST_*
 * variables lead to such a server. The last one takes two of those settings away for its own
 * duration and expects the constructor to throw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/sysutils/Exception.h"
#include "tests/support/firebird/FirebirdTool.h"
#include "tests/support/firebird/StationTestDatabase.h"

using ::testing::HasSubstr;

namespace {

// A nonzero exit code of isql counts as no connection, whatever the reason. False alone therefore
// does not tell a dropped database from a wrong password.
bool CanConnect(const std::string& connectionString, const std::string& password) {
    return RunIsql("CONNECT '" + connectionString + "';\n", password).exitCode == 0;
}

TEST(StationTestDatabaseTest, CreatesTheStationTablesAndRoundTripsCyrillicText) {
    TStationTestDatabase db;
    EXPECT_TRUE(db.Query("SELECT * FROM TIDELOG").empty());
    db.Execute(
        "INSERT INTO OPERATORS (OFC_ID, OP_ID, OP_SHORTNAME) VALUES (1, 7, 'Петров П.П.');"
        "INSERT INTO TULVO (TU_ID, TU_VERSION) VALUES (3, 2);"
        "INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, TD_TIME, TD_LITERS) "
        "VALUES (3, 41, 1, 7, '2011-07-25 14:05:31', 12.3);");
    // The name has 8 Cyrillic letters and 3 other characters: 11 bytes in Windows-1251, but 19 in
    // UTF-8. CAR_ID was not inserted, so it must come back as NULL.
    TTextRows rows = db.Query(
        "SELECT t.TD_TURECID, op.OP_SHORTNAME, t.TD_TIME, t.TD_LITERS, t.CAR_ID, "
        "OCTET_LENGTH(op.OP_SHORTNAME) "
        "FROM TIDELOG t JOIN OPERATORS op ON op.OFC_ID = t.OP_OFCID AND op.OP_ID = t.OP_ID");
    // The name is stored in Windows-1251: one byte a letter.
    TTextRows expected{
        {"41", "Петров П.П.", "2011-07-25 14:05:31.0000", "12.30", std::string(kIsqlNull), "11"}};
    EXPECT_EQ(rows, expected);
}

TEST(StationTestDatabaseTest, AFailingStatementThrowsTheServerMessageAndCommitsNothing) {
    TStationTestDatabase db;
    try {
        db.Execute(
            "INSERT INTO TULVO (TU_ID, TU_VERSION) VALUES (1, 2); INSERT INTO TULVO (TU_ID) VALUES (2);");
        FAIL() << "a NOT NULL column left empty was accepted";
    } catch (const Exception& error) {
        EXPECT_THAT(error.Message(), HasSubstr("TU_VERSION"));
    }
    // The row with TU_ID 1 was valid by itself, so an empty table shows that it was undone along
    // with the failing one.
    EXPECT_TRUE(db.Query("SELECT TU_ID FROM TULVO").empty());
}

TEST(StationTestDatabaseTest, EachDatabaseIsNewAndIsDroppedAtTheEnd) {
    // Held in an optional so that it can be destroyed while the test goes on. Both databases get
    // the same stem, so only the generated part of the name can keep them apart.
    std::optional<TStationTestDatabase> first(std::in_place, TTestSchema::None, "smoke");
    TStationTestDatabase second(TTestSchema::None, "smoke");
    ASSERT_NE(first->FilePath(), second.FilePath());
    EXPECT_THAT(first->FilePath(), HasSubstr(first->Server().dbDir + "/smoke-"));
    EXPECT_THAT(first->Query("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TIDELOG'"),
                (::testing::ElementsAre(::testing::ElementsAre("0"))));
    std::string connection = first->ConnectionString();
    // Without this check the refusal after the drop would prove nothing, as the connection might
    // never have worked.
    ASSERT_TRUE(CanConnect(connection, first->Password()));
    first.reset();
    EXPECT_FALSE(CanConnect(connection, second.Password()));
}

// Restores one environment variable when the test ends.
class TSavedVariable {
public:
    explicit TSavedVariable(const char* name) : name_(name) {
        // Copied, because a later setenv may invalidate the pointer getenv gave. No value means
        // the variable was not set, which differs from set but empty.
        if (const char* value = std::getenv(name)) value_ = value;
    }
    ~TSavedVariable() {
        if (value_)
            setenv(name_, value_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> value_;
};

TEST(StationTestDatabaseTest, MissingServerSettingsFailWithTheirNames) {
    // Saved before the changes below. One variable is then removed and the other emptied, and both
    // must be reported as not set.
    TSavedVariable port("FB_TEST_PORT"), dir("FB_TEST_DBDIR");
    unsetenv("FB_TEST_PORT");
    setenv("FB_TEST_DBDIR", "", 1);
    try {
        TStationTestDatabase db;
        FAIL() << "created a database without server settings";
    } catch (const Exception& error) {
        EXPECT_THAT(error.Message(), HasSubstr("FB_TEST_PORT, FB_TEST_DBDIR not set"));
    }
}

}  // namespace
