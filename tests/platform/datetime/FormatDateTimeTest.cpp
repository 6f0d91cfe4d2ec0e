/*
 * Checks the text that FormatDateTime and DateTimeToStr give for fixed moments under the dotted
 * settings. A table runs one moment through many patterns; separate tests take the twelve-hour
 * clock, the time left out at midnight, and settings whose patterns refer to themselves.
 */
#include <gtest/gtest.h>

#include "platform/datetime/DateTime.h"
#include "tests/platform/datetime/DottedSettings.h"

namespace {

struct Case {
    const char* pattern;
    const char* expected;
};

class FormatDateTimeCases : public ::testing::TestWithParam<Case> {};

TEST_P(FormatDateTimeCases, WritesTheMoment) {
    // Month 3 and minute 15 differ, so a pattern that takes one for the other fails.
    const TDateTime moment = EncodeDate(2012, 3, 5) + EncodeTime(10, 15, 30, 250);
    EXPECT_EQ(FormatDateTime(GetParam().pattern, moment, DottedSettings()), GetParam().expected)
        << GetParam().pattern;
}

// "mm" means minutes right after the hours and the month elsewhere, so "mm hh:mm mm" gives "03
// 10:15 03". "/" and ":" stand for the separators of the settings, while "-" and quoted text are
// copied as they are. Token letters work in either case, and an empty pattern acts like "c".
INSTANTIATE_TEST_SUITE_P(Tokens, FormatDateTimeCases,
                         ::testing::Values(Case{"dd/mm/yyyy hh:nn:ss.zzz", "05.03.2012 10:15:30.250"},
                                           Case{"d/m/yy h:n:s.z", "5.3.12 10:15:30.250"},
                                           Case{"DD/MM/YYYY HH:NN", "05.03.2012 10:15"},
                                           Case{"hh:mm", "10:15"}, Case{"mm hh:mm mm", "03 10:15 03"},
                                           Case{"ddd dddd mmm mmmm", "Mon Monday Mar March"},
                                           Case{"ddddd", "05.03.2012"}, Case{"t|tt", "10:15|10:15:30"},
                                           Case{"c", "05.03.2012 10:15:30"},
                                           Case{"'dd' \"mm\" yyyy", "dd mm 2012"},
                                           Case{"yyyy-mm-dd", "2012-03-05"}, Case{"h:nn am/pm", "10:15 am"},
                                           Case{"h AMPM", "10 AM"}, Case{"Время: hh", "Время: 10"},
                                           Case{"", "05.03.2012 10:15:30"}));

TEST(FormatDateTime, TwelveHourClockAfternoonAndMidnight) {
    const TFormatSettings settings = DottedSettings();
    EXPECT_EQ(FormatDateTime("h:nn a/p", EncodeTime(15, 5, 0, 0), settings), "3:05 p");
    // Hour 0 is written as 12 on this clock, and hour 15 above as 3.
    EXPECT_EQ(FormatDateTime("hh AM/PM", EncodeTime(0, 0, 0, 0), settings), "12 AM");
}

TEST(DateTimeToStr, LeavesTheTimeOutAtMidnightOnly) {
    const TFormatSettings settings = DottedSettings();
    EXPECT_EQ(DateTimeToStr(EncodeDate(2011, 11, 14), settings), "14.11.2011");
    // One second past midnight is enough to bring the time back.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2011, 11, 14) + EncodeTime(0, 0, 1, 0), settings),
              "14.11.2011 00:00:01");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2011, 11, 14) + EncodeTime(14, 5, 31, 0), settings),
              "14.11.2011 14:05:31");
}

TEST(FormatDateTime, PatternsThatNameThemselvesStop) {
    TFormatSettings settings = DottedSettings();
    // "c" stands for the short date and the long time, so each pattern here leads back to itself.
    // Only the return without an exception is checked, not the text.
    settings.ShortDateFormat = "c";
    settings.LongTimeFormat = "tt";
    EXPECT_NO_THROW(FormatDateTime("c", EncodeDate(2012, 3, 5) + 0.5, settings));
}

}  // namespace
