#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/datetime/FormatSettings.h"

// A moment in local time: days since 30.12.1899 (before it, negative), the time of day as the
// fraction (for negative values the fraction's absolute value).
using TDateTime = double;

constexpr int HoursPerDay = 24;
constexpr int MinsPerDay = 24 * 60;
constexpr int SecsPerDay = 24 * 60 * 60;
constexpr int64_t MSecsPerDay = int64_t{SecsPerDay} * 1000;

// The current local date and time, to the millisecond.
TDateTime Now();

// The current local date (no time part).
TDateTime Date();

// Date of year 1..9999, month 1..12, day 1..days of the month; false for anything else.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
// Throws EConvertError for an invalid date.
TDateTime EncodeDate(int year, int month, int day);

// Time of day as a fraction: hour 0..23, minute and second 0..59, millisecond 0..999.
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result);
// Throws EConvertError for an invalid time.
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);

// Joins a date and a time of day into one value (also for dates before 30.12.1899).
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

// Splits a value, rounded to the millisecond (23:59:59.9996 is the next day's midnight).
// Throw EConvertError for a value outside years 1..9999 or not a number.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);

// Day of the week, 1 for Sunday to 7 for Saturday.
int DayOfWeek(TDateTime value);

// Writes value by pattern. Tokens (case does not matter): d dd ddd dddd ddddd dddddd, m mm mmm mmmm
// (minutes right after an hour token), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm,
// "/" the date separator, ":" the time separator, text in '' or "" copied as it is; other characters
// are copied. An empty pattern means "c".
std::string FormatDateTime(std::string_view pattern, TDateTime value, const TFormatSettings& settings);
std::string FormatDateTime(std::string_view pattern, TDateTime value);

// Short date, a blank and long time; the time is left out at midnight exactly.
std::string DateTimeToStr(TDateTime value, const TFormatSettings& settings);
std::string DateTimeToStr(TDateTime value);

// Reads a date, a date followed by a time, or a time of day alone (giving a value below 1):
// numbers in the order of ShortDateFormat with DateSeparator; hours, minutes, optional seconds
// with TimeSeparator and optional milliseconds after DecimalSeparator; an optional AM/PM string.
// Blanks around the text are allowed. False when the text is no valid date-time.
bool TryStrToDateTime(std::string_view text, TDateTime& result, const TFormatSettings& settings);
// Throws EConvertError for an invalid text.
TDateTime StrToDateTime(std::string_view text, const TFormatSettings& settings);
