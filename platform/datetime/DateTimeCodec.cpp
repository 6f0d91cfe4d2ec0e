/*
 * Converts between calendar fields and TDateTime values. Dates pass through a day count from
 * 01.01.1970, which kEpochOffset shifts to the count from 30.12.1899. Decoding and the day of the
 * week go through SplitValue, which checks the range and rounds to the millisecond, so the date
 * and time parts of one value agree. The Try functions report bad fields by returning false, and
 * their counterparts turn that into EConvertError.
 */
#include <cmath>

#include "platform/datetime/DateTime.h"
#include "platform/sysutils/Exception.h"

namespace {

// Days from 01.01.1970 of a proleptic Gregorian date (H. Hinnant's civil-days algorithm).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, so a leap day falls at the end of its year and does not shift
    // the months.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // 1 March gives 0 and 1 April (153 * 1 + 2) / 5 = 31.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

// The inverse of DaysFromCivil, with the same eras of 146097 days (400 years) and years starting
// in March.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    // The corrections take out leap days before dividing: day 1460, a 29 February, gives 1459 /
    // 365 = 3 and so stays in year 3.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2));
}

// Must stay ahead of the two limits below, which are computed from it in order of definition.
const int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);
const int64_t kFirstDay = DaysFromCivil(1, 1, 1) - kEpochOffset;
const int64_t kLastDay = DaysFromCivil(9999, 12, 31) - kEpochOffset;

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The month must be 1..12, as it indexes the table; TryEncodeDate checks it before calling.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

struct Split {
    int64_t day;        // days since 30.12.1899
    int64_t msecOfDay;  // 0 .. MSecsPerDay - 1
};

// The calendar day and the millisecond of the day of a value, rounded to the millisecond.
Split SplitValue(TDateTime value) {
    // Runs before the cast below, since converting NaN or a huge value to an integer is undefined.
    if (!std::isfinite(value) || value < static_cast<double>(kFirstDay) - 1 ||
        value > static_cast<double>(kLastDay) + 1)
        throw EConvertError("Invalid date-time value");
    Split split{static_cast<int64_t>(std::trunc(value)), 0};
    // The fraction counts forward even in negative values: -1.25 is day -1 at 06:00, or 21600000
    // ms.
    split.msecOfDay = std::llround(std::fabs(value - std::trunc(value)) * static_cast<double>(MSecsPerDay));
    // Rounding may reach a full day, which is carried into the next date with time 0.
    if (split.msecOfDay >= MSecsPerDay) {
        split.msecOfDay -= MSecsPerDay;
        ++split.day;
    }
    // The bounds above let the truncated day of a fraction through; the day itself must lie in years 1..9999.
    if (split.day < kFirstDay || split.day > kLastDay) throw EConvertError("Invalid date-time value");
    return split;
}

}  // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    result = static_cast<double>(DaysFromCivil(year, month, day) - kEpochOffset);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result)) throw EConvertError("Invalid argument to date encode");
    return result;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result) {
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 ||
        millisecond < 0 || millisecond >= 1000)
        return false;
    const int64_t msec = ((int64_t{hour} * 60 + minute) * 60 + second) * 1000 + millisecond;
    result = static_cast<double>(msec) / static_cast<double>(MSecsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    TDateTime result = 0;
    if (!TryEncodeTime(hour, minute, second, millisecond, result))
        throw EConvertError("Invalid argument to time encode");
    return result;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    // Before the epoch the time is subtracted to keep its absolute value as the fraction: -2 and
    // 0.25 give -2.25, not -1.75.
    return date < 0 ? std::trunc(date) - std::fabs(time) : std::trunc(date) + std::fabs(time);
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    CivilFromDays(SplitValue(value).day + kEpochOffset, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
    int64_t msec = SplitValue(value).msecOfDay;
    millisecond = static_cast<int>(msec % 1000);
    msec /= 1000;
    second = static_cast<int>(msec % 60);
    msec /= 60;
    minute = static_cast<int>(msec % 60);
    hour = static_cast<int>(msec / 60);
}

int DayOfWeek(TDateTime value) {
    // 30.12.1899 was a Saturday.
    const int64_t day = SplitValue(value).day;
    // Day 0 gives 6 + 1 = 7, Saturday; adding 7 before the second remainder keeps negative days in
    // range.
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

TDateTime Date() {
    return std::trunc(Now());
}
