/*
 * Table-driven checks of three separate pieces of the database layer: turning named SQL parameters
 * into question marks, a name=value list, and converting between TDateTime and the server's pair
 * of day and time. Each table row runs as a test of its own, and the PrintTo overloads give gtest
 * a readable form of it. Nothing here connects to a server.
 */
#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>
#include <string>

#include "platform/db/IBDateTime.h"
#include "platform/db/IBParamList.h"
#include "platform/db/IBSqlParams.h"

namespace {

struct TParseCase {
    const char* sql;
    const char* text;
    // One entry per question mark, in order and in upper case. Repeats stay, so :OFCID used twice
    // is listed twice.
    std::vector<std::string> names;
};

// Names the case in test listings by its statement text, line breaks escaped.
void PrintTo(const TParseCase& c, std::ostream* out) {
    for (const char* at = c.sql; *at; ++at)
        *out << (*at == '\r' ? "\\r" : *at == '\n' ? "\\n" : std::string(1, *at));
}

class ParseSqlParamsTest : public ::testing::TestWithParam<TParseCase> {};

TEST_P(ParseSqlParamsTest, MarksEachNameOutsideQuotesAndComments) {
    TIBParsedSql parsed = ParseSqlParams(GetParam().sql);
    EXPECT_EQ(parsed.text, GetParam().text);
    EXPECT_EQ(parsed.names, GetParam().names);
}

// A doubled quote stays inside its literal, an unclosed quote runs to the end of the text, and a
// colon before a blank or a digit starts no name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseSqlParamsTest,
    ::testing::Values(
        TParseCase{"VALUES (:TU_ID, :OFCID,  :OFCID)", "VALUES (?, ?,  ?)", {"TU_ID", "OFCID", "OFCID"}},
        TParseCase{"x=:a1$_b+:c", "x=?+?", {"A1$_B", "C"}},
        TParseCase{"'it:s' \":q\" :p", "'it:s' \":q\" ?", {"P"}},
        TParseCase{"'a''b:c' :p", "'a''b:c' ?", {"P"}},
        TParseCase{"-- :no\r\n:yes /* :no */", "-- :no\r\n? /* :no */", {"YES"}},
        TParseCase{"a : b :1 :", "a : b :1 :", {}}, TParseCase{"'open :p", "'open :p", {}}));

// Names match without regard to case: setting PASSWORD replaces the password entry and takes over
// the new spelling.
TEST(IBParamListTest, EmptyValueRemovesTheEntry) {
    TIBParamList params;
    params.SetValue("user_name", "SYSDBA");
    params.SetValue("password", "secret");
    params.SetValue("PASSWORD", "other");
    EXPECT_EQ(params.Lines(), (std::vector<std::string>{"user_name=SYSDBA", "PASSWORD=other"}));
    params.SetValue("password", "");
    EXPECT_FALSE(params.Contains("password"));
    EXPECT_EQ(params.Value("USER_NAME"), "SYSDBA");
}

struct TStampCase {
    TDateTime value;
    int32_t date;   // days since 17.11.1858
    uint32_t time;  // 1/10000 s
};

void PrintTo(const TStampCase& c, std::ostream* out) {
    *out << std::setprecision(17) << c.value;
}

class TimestampTest : public ::testing::TestWithParam<TStampCase> {};

TEST_P(TimestampTest, DateTimeGoesToTheWholeSecond) {
    TIBTimestamp stamp = DateTimeToIBTimestampSeconds(GetParam().value);
    EXPECT_EQ(stamp.date, GetParam().date);
    EXPECT_EQ(stamp.time, GetParam().time);
}

// 45000 is 15.03.2023 (server day 60018); 0.5 is noon.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimestampTest,
    ::testing::Values(TStampCase{45000.0, 60018, 0}, TStampCase{45000.5, 60018, 43200 * 10000u},
                      // 12:00:00.999 keeps 12:00:00; 23:59:59.9996 rounds to the next midnight
                      TStampCase{45000.5 + 0.999 / 86400, 60018, 43200 * 10000u},
                      TStampCase{45000.0 + 86399.9996 / 86400, 60019, 0},
                      // 29.12.1899 06:00 is -1.25
                      TStampCase{-1.25, 15017, 21600 * 10000u}));

// The day offset is 15018, so 60018 gives 45000. Before day zero the time is subtracted: 15017
// gives -1, and 06:00 makes it -1.25, not -0.75.
TEST(TimestampTest, ServerTimestampReadsBackAsDateTime) {
    EXPECT_DOUBLE_EQ(IBTimestampToDateTime({60018, 43200 * 10000u}), 45000.5);
    EXPECT_DOUBLE_EQ(IBTimestampToDateTime({15017, 21600 * 10000u}), -1.25);
}

}  // namespace
