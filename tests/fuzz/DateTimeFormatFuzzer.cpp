// FormatDateTime on random patterns, random values and random regional settings. Invariants:
//  1. Any pattern with any value either returns or throws EConvertError; it never throws for a
//     moment of years 1..9999.
//  2. A pattern without token letters, quotes and separators is copied as it stands; text in
//     double quotes comes out as it is.
//  3. Round trips through StrToDateTime: a moment written with full numbers in the settings' order
//     (with or without am/pm) reads back to the millisecond; written by "c", to the second; written
//     with a two-digit year, it reads back with the year of the settings' century window.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <string>

#include "DateTimeFuzzSettings.h"
#include "FuzzCheck.h"
#include "platform/datetime/DateTime.h"
#include "platform/sysutils/Exception.h"

namespace {

struct Moment {
    int year, month, day, hour, minute, second, msec;
    bool operator==(const Moment&) const = default;
};

Moment Split(TDateTime value) {
    Moment m{};
    DecodeDate(value, m.year, m.month, m.day);
    DecodeTime(value, m.hour, m.minute, m.second, m.msec);
    return m;
}

// A valid moment of years 1..9999 chosen by the input.
TDateTime RandomMoment(FuzzedDataProvider& data) {
    const int year = data.ConsumeIntegralInRange(1, 9999);
    const int month = data.ConsumeIntegralInRange(1, 12);
    TDateTime date = 0;
    for (int day = data.ConsumeIntegralInRange(1, 31); !TryEncodeDate(year, month, day, date);) --day;
    return ComposeDateTime(
        date, EncodeTime(data.ConsumeIntegralInRange(0, 23), data.ConsumeIntegralInRange(0, 59),
                         data.ConsumeIntegralInRange(0, 59), data.ConsumeIntegralInRange(0, 999)));
}

bool IsLiteralOnly(const std::string& pattern) {
    return !pattern.empty() && pattern.find_first_of("aAcCdDhHmMnNsStTyYzZ'\"/:") == std::string::npos;
}

// Invariants 1 and 2 for a pattern from the input.
void CheckAnyPattern(const std::string& pattern, TDateTime value, bool valid,
                     const TFormatSettings& settings) {
    try {
        const std::string result = FormatDateTime(pattern, value, settings);
        FUZZ_CHECK(!IsLiteralOnly(pattern) || result == pattern);
    } catch (const EConvertError&) {
        FUZZ_CHECK(!valid);
    }
    std::string quoted = pattern;
    std::erase(quoted, '"');
    if (valid) FUZZ_CHECK(FormatDateTime('"' + quoted + '"', value, settings) == quoted);
}

Moment ReadBack(const std::string& text, const TFormatSettings& settings) {
    TDateTime value = 0;
    FUZZ_CHECK(TryStrToDateTime(text, value, settings));
    return Split(value);
}

int CurrentYear() {
    int year = 0, month = 0, day = 0;
    DecodeDate(Now(), year, month, day);
    return year;
}

// The year that a two-digit year `twoDigits` stands for under the settings' century window.
int WindowYear(int twoDigits, int window) {
    const int current = CurrentYear();
    if (window <= 0) return current / 100 * 100 + twoDigits;
    const int first = current - window;  // the window is [first, first + 99]
    int year = first - first % 100 + twoDigits;
    if (year < first) year += 100;
    return year;
}

// Invariant 3.
void CheckRoundTrips(TDateTime value, const TFormatSettings& settings) {
    const Moment moment = Split(value);
    const std::string date = NumericDatePattern(settings);
    const std::string decimal(1, settings.DecimalSeparator);
    FUZZ_CHECK(ReadBack(FormatDateTime(date + " hh:nn:ss" + decimal + "zzz", value, settings), settings) ==
               moment);
    FUZZ_CHECK(ReadBack(FormatDateTime(date + " h:nn:ss" + decimal + "zzz am/pm", value, settings),
                        settings) == moment);

    Moment toSecond = moment;
    toSecond.msec = 0;
    Moment fromC = ReadBack(FormatDateTime("c", value, settings), settings);
    // "c" writes no milliseconds, and with a two-digit short date only the year's last digits.
    fromC.msec = 0;
    if (settings.ShortDateFormat.find("yyyy") == std::string::npos) {
        FUZZ_CHECK(fromC.year == WindowYear(moment.year % 100, settings.TwoDigitYearCenturyWindow));
        fromC.year = moment.year;
    }
    FUZZ_CHECK(fromC == toSecond);

    std::string shortYear = date;
    shortYear.replace(shortYear.find("yyyy"), 4, "yy");
    TDateTime reread = 0;
    // 29 February may not exist in the year of the window.
    if (TryStrToDateTime(FormatDateTime(shortYear + " hh:nn", value, settings), reread, settings)) {
        const Moment windowed = Split(reread);
        FUZZ_CHECK(windowed.year == WindowYear(moment.year % 100, settings.TwoDigitYearCenturyWindow));
        FUZZ_CHECK(windowed.month == moment.month && windowed.day == moment.day);
        FUZZ_CHECK(windowed.hour == moment.hour && windowed.minute == moment.minute);
    } else {
        FUZZ_CHECK(moment.month == 2 && moment.day == 29);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const TFormatSettings settings = RandomDateTimeSettings(data);
    const bool valid = data.ConsumeBool();
    const TDateTime value =
        valid ? RandomMoment(data) : std::bit_cast<double>(data.ConsumeIntegral<std::uint64_t>());
    CheckAnyPattern(data.ConsumeRandomLengthString(64), value, valid, settings);
    if (valid) CheckRoundTrips(value, settings);
    return 0;
}
