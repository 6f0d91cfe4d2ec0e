/*
 * Checks how TryStrToDateTime reads a date, a time or both under given settings. Valid texts are
 * compared with encoded values, invalid ones must be refused without touching the result, and a
 * final test reads back what FormatDateTime wrote.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/datetime/DateTime.h"
#include "platform/sysutils/Exception.h"
#include "tests/platform/datetime/DottedSettings.h"

namespace {

struct Case {
    const char* text;
    TDateTime expected;
};

class ValidTexts : public ::testing::TestWithParam<Case> {};

TEST_P(ValidTexts, Convert) {
    TDateTime value = -1;
    ASSERT_TRUE(TryStrToDateTime(GetParam().text, value, DottedSettings())) << GetParam().text;
    // Fractions of a day are inexact in binary, so a tenth of a millisecond is allowed.
    EXPECT_NEAR(value, GetParam().expected, 0.1 / MSecsPerDay) << GetParam().text;
}

// Digits after the decimal separator are a fraction, so ".5" is 500 ms. Extra spaces are skipped,
// a two-digit year 12 becomes 2012, and 12:00 am is hour 0. Before the epoch the time is
// subtracted from the day: -1 and six hours make -1.25.
INSTANTIATE_TEST_SUITE_P(
    DatesAndTimes, ValidTexts,
    ::testing::Values(Case{"14.11.2011 13:16:56.123", EncodeDate(2011, 11, 14) + EncodeTime(13, 16, 56, 123)},
                      Case{"14.11.2011", EncodeDate(2011, 11, 14)},
                      Case{"  5.3.2012   10:15  ", EncodeDate(2012, 3, 5) + EncodeTime(10, 15, 0, 0)},
                      Case{"13:16:56.123", EncodeTime(13, 16, 56, 123)},
                      Case{"13:16:56.5", EncodeTime(13, 16, 56, 500)},
                      Case{"1:05 PM", EncodeTime(13, 5, 0, 0)}, Case{"12:00 am", 0.0},
                      Case{"29.12.1899 06:00", -1.25}, Case{"05.03.12", EncodeDate(2012, 3, 5)}));

TEST(TryStrToDateTime, TimeOfDayAloneIsBelowOneDay) {
    TDateTime value = 0;
    ASSERT_TRUE(TryStrToDateTime("23:59:59.999", value, DottedSettings()));
    EXPECT_LT(value, 1.0);
    EXPECT_GT(value, 0.99);
}

// The pattern decides only the order of the fields. The separator comes from DateSeparator, so the
// texts keep their dots although the patterns have slashes.
TEST(TryStrToDateTime, FollowsTheOrderOfTheShortDatePattern) {
    TFormatSettings settings = DottedSettings();
    TDateTime value = 0;
    settings.ShortDateFormat = "mm/dd/yyyy";
    ASSERT_TRUE(TryStrToDateTime("03.05.2012", value, settings));
    EXPECT_EQ(value, EncodeDate(2012, 3, 5));
    settings.ShortDateFormat = "yyyy/mm/dd";
    ASSERT_TRUE(TryStrToDateTime("2012.03.05", value, settings));
    EXPECT_EQ(value, EncodeDate(2012, 3, 5));
}

TEST(TryStrToDateTime, InvalidTextsAreRefusedAndLeaveTheResult) {
    // Nearly right texts matter most here: one trailing letter, a day that February lacks, hour
    // 24, a foreign separator, four digits of milliseconds, or an hour without minutes.
    const char* texts[] = {"",
                           "   ",
                           "hello",
                           "14.11.2011 13:16:56.123x",
                           "31.02.2011",
                           "14.11.2011 24:00",
                           "14/11/2011",
                           "13:60",
                           "14.11.2011 13:16:56.1234",
                           "12345.1.1",
                           "14.11.2011 13",
                           "\xD0\x9F"};
    for (const char* text : texts) {
        // 42 shows whether a failed call wrote to the result, even if it had read a valid date
        // first.
        TDateTime value = 42;
        EXPECT_FALSE(TryStrToDateTime(text, value, DottedSettings())) << text;
        EXPECT_EQ(value, 42) << text;
    }
    EXPECT_THROW(StrToDateTime("bad", DottedSettings()), EConvertError);
}

TEST(TryStrToDateTime, ReadsBackWhatFormatDateTimeWrites) {
    const TFormatSettings settings = DottedSettings();
    // 7 ms is written as "007" and has to come back as 7, not as 700.
    const TDateTime moment = EncodeDate(2026, 12, 31) + EncodeTime(23, 59, 58, 7);
    TDateTime value = 0;
    ASSERT_TRUE(
        TryStrToDateTime(FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", moment, settings), value, settings));
    EXPECT_NEAR(value, moment, 0.1 / MSecsPerDay);
}

}  // namespace
