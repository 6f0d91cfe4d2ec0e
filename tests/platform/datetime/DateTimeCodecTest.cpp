/*
 * Pins down how dates and times become a TDateTime and come back: whole days counted from
 * 30.12.1899, with the time as a fraction of a day. Known values fix the scale, round trips cover
 * both ends of the calendar, and further tests fix the rounding to milliseconds, the refusal of
 * bad fields, the weekday numbers and the clock.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ctime>

#include "platform/datetime/DateTime.h"
#include "platform/sysutils/Exception.h"

namespace {

struct Moment {
    int year, month, day, hour, minute, second, msec;
};

// Decodes date and time separately and compares all seven fields at once, so a rounding carry that
// reaches only one of the two decoders shows up.
void ExpectDecodes(TDateTime value, const Moment& m) {
    int year, month, day, hour, minute, second, msec;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    EXPECT_EQ((std::array{year, month, day, hour, minute, second, msec}),
              (std::array{m.year, m.month, m.day, m.hour, m.minute, m.second, m.msec}))
        << value;
}

TEST(DateTimeCodec, KnownDaysCountFromTheEpoch) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2012, 3, 5), 40973.0);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1.0);
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
}

// The parts are joined by ComposeDateTime, not by a plus sign, because before the epoch the time
// counts away from zero: 29.12.1899 06:00 is -1.25, while -1 + 0.25 would be -0.75. The moments of
// the years 1 and 1850 depend on this.
TEST(DateTimeCodec, RoundTripsEveryFieldAcrossTheCalendar) {
    const Moment moments[] = {{2012, 3, 5, 10, 15, 30, 250}, {2000, 2, 29, 23, 59, 59, 999},
                              {1, 1, 1, 0, 0, 0, 1},         {9999, 12, 31, 23, 59, 59, 999},
                              {1899, 12, 30, 0, 0, 0, 0},    {1850, 6, 15, 6, 0, 0, 0}};
    for (const Moment& m : moments)
        ExpectDecodes(ComposeDateTime(EncodeDate(m.year, m.month, m.day),
                                      EncodeTime(m.hour, m.minute, m.second, m.msec)),
                      m);
}

TEST(DateTimeCodec, DecodingRoundsToTheMillisecondAndCarriesIntoTheNextDay) {
    const TDateTime day = EncodeDate(2011, 11, 14);
    ExpectDecodes(day + 0.4 / MSecsPerDay + EncodeTime(13, 16, 56, 123), {2011, 11, 14, 13, 16, 56, 123});
    ExpectDecodes(day + 0.6 / MSecsPerDay + EncodeTime(13, 16, 56, 123), {2011, 11, 14, 13, 16, 56, 124});
    // 0.3 ms before midnight rounds up to 24:00, so the date has to move on to the 15th as well.
    ExpectDecodes(day + 1.0 - 0.3 / MSecsPerDay, {2011, 11, 15, 0, 0, 0, 0});
}

TEST(DateTimeCodec, InvalidFieldsAreRefused) {
    TDateTime value = 0;
    EXPECT_FALSE(TryEncodeDate(2011, 2, 29, value));
    // 1900 divides by 100 but not by 400, so it is no leap year; 2000 is.
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, value));
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, value));
    EXPECT_FALSE(TryEncodeDate(10000, 1, 1, value));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, value));
    EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, value));
    EXPECT_THROW(EncodeDate(2011, 13, 1), EConvertError);
    int year = 0, month = 0, day = 0;
    EXPECT_THROW(DecodeDate(NAN, year, month, day), EConvertError);
    EXPECT_THROW(DecodeDate(1e300, year, month, day), EConvertError);
    // The last value still lies within 31.12.9999, but rounding to the millisecond would carry it
    // into the year 10000, so it is refused too.
    for (const TDateTime outside : {EncodeDate(1, 1, 1) - 1, EncodeDate(9999, 12, 31) + 1.5,
                                    EncodeDate(9999, 12, 31) + 1 - 0.1 / MSecsPerDay})
        EXPECT_THROW(DecodeDate(outside, year, month, day), EConvertError) << outside;
}

TEST(DateTimeCodec, DayOfWeekStartsOnSunday) {
    EXPECT_EQ(DayOfWeek(EncodeDate(2012, 3, 4)), 1);
    EXPECT_EQ(DayOfWeek(EncodeDate(2012, 3, 5)), 2);
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);
}

TEST(DateTimeCodec, NowIsTheLocalTimeToTheMillisecond) {
    const TDateTime before = Now();
    const time_t seconds = time(nullptr);
    const tm local = *std::localtime(&seconds);  // the tests' one thread alone asks
    const TDateTime fromClock = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                                EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
    // The clock is read twice and localtime drops the fraction of a second, hence the tolerance of
    // two seconds.
    EXPECT_LE(std::fabs(before - fromClock), 2.0 / SecsPerDay);
}

}  // namespace
