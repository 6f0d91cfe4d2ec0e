/*
 * Reads a date, a time or both from text, using the separators and field order of the settings.
 * TryStrToDateTime drives one scanner over the text: it tries a date first, goes back to the start
 * if that fails, then expects a time in whatever is left. The scan steps share one position, and a
 * failed step may leave it advanced, so a caller must rewind before trying something else. The
 * text counts as valid only when it is used up to its end.
 */
#include <cmath>
#include <ctime>
#include <optional>

#include "platform/datetime/DateTime.h"
#include "platform/sysutils/Exception.h"
#include "platform/text/AsciiCase.h"

namespace {

enum class DateOrder { DMY, MDY, YMD };

// The first day, month or year letter decides: "yyyy/mm/dd" gives YMD. A pattern with none of them
// counts as DMY.
DateOrder OrderOf(std::string_view shortDateFormat) {
    for (char c : shortDateFormat) {
        const char lower = AsciiLower(c);
        if (lower == 'd') return DateOrder::DMY;
        if (lower == 'm') return DateOrder::MDY;
        if (lower == 'y') return DateOrder::YMD;
    }
    return DateOrder::DMY;
}

int CurrentYear() {
    int year = 0, month = 0, day = 0;
    DecodeDate(Now(), year, month, day);
    return year;
}

// Reads the text left to right; every Scan step consumes only what it accepts.
class DateTimeScanner {
public:
    DateTimeScanner(std::string_view text, const TFormatSettings& settings)
        : text_(text), settings_(settings) {}

    std::optional<TDateTime> ScanDate();
    std::optional<TDateTime> ScanTime();
    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    size_t Position() const { return pos_; }
    void Rewind(size_t pos) { pos_ = pos; }

private:
    // Up to four digits; the number of digits read goes to digits.
    std::optional<int> ScanNumber(int* digits = nullptr);
    bool ScanChar(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) return ++pos_, true;
        return false;
    }
    bool ScanWord(std::string_view word);
    int ExpandYear(int year) const;

    std::string_view text_;
    const TFormatSettings& settings_;
    size_t pos_ = 0;
};

std::optional<int> DateTimeScanner::ScanNumber(int* digits) {
    const size_t start = pos_;
    int value = 0;
    // Takes a fifth digit on purpose, so that "12345" is refused below instead of being read as
    // 1234 with a 5 left over.
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9' && pos_ - start < 5)
        value = value * 10 + (text_[pos_++] - '0');
    const int count = static_cast<int>(pos_ - start);
    if (count == 0 || count > 4) return std::nullopt;
    if (digits != nullptr) *digits = count;
    return value;
}

bool DateTimeScanner::ScanWord(std::string_view word) {
    // An empty word would match anywhere, so it is refused. pos_ never passes the end, which keeps
    // the unsigned subtraction from wrapping.
    if (word.empty() || text_.size() - pos_ < word.size()) return false;
    if (!AsciiEqualsNoCase(text_.substr(pos_, word.size()), word)) return false;
    pos_ += word.size();
    return true;
}

// Picks the year that falls in the hundred years starting at the current year minus the window.
// With 2024 and a window of 50 the pivot is 1974: 74 gives 1974, while 73 gives 1973, which is
// below the pivot and becomes 2073.
int DateTimeScanner::ExpandYear(int year) const {
    const int current = CurrentYear();
    const int window = settings_.TwoDigitYearCenturyWindow;
    if (window <= 0) return current / 100 * 100 + year;
    const int pivot = current - window;
    year += pivot / 100 * 100;
    if (year < pivot) year += 100;
    return year;
}

std::optional<TDateTime> DateTimeScanner::ScanDate() {
    int digits[3] = {0, 0, 0};
    int numbers[3] = {0, 0, 0};
    int count = 0;
    for (; count < 3; ++count) {
        // A missing separator ends the date, but once one is read a number must follow. For
        // "10:30" with "-" as separator the loop stops at one number, and the date is refused.
        if (count > 0 && !ScanChar(settings_.DateSeparator)) break;
        const auto number = ScanNumber(&digits[count]);
        if (!number) return std::nullopt;
        numbers[count] = *number;
    }
    if (count < 2) return std::nullopt;
    int year = 0, month = 0, day = 0, yearDigits = 4;
    const DateOrder order = OrderOf(settings_.ShortDateFormat);
    // Two numbers are a day and a month of the current year; both MDY and YMD put the month first.
    if (count == 2) {
        year = CurrentYear();
        month = order == DateOrder::DMY ? numbers[1] : numbers[0];
        day = order == DateOrder::DMY ? numbers[0] : numbers[1];
    } else {
        const int yearIndex = order == DateOrder::YMD ? 0 : 2;
        year = numbers[yearIndex];
        yearDigits = digits[yearIndex];
        month = order == DateOrder::MDY ? numbers[0] : numbers[1];
        day = order == DateOrder::DMY ? numbers[0] : order == DateOrder::MDY ? numbers[1] : numbers[2];
    }
    // The count of digits typed matters, not the value: "05" is expanded, "0005" stays year 5.
    if (yearDigits <= 2) year = ExpandYear(year);
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date)) return std::nullopt;
    return date;
}

std::optional<TDateTime> DateTimeScanner::ScanTime() {
    const auto hour = ScanNumber();
    // Hour and minute are required, so a lone number is no time.
    if (!hour || !ScanChar(settings_.TimeSeparator)) return std::nullopt;
    const auto minute = ScanNumber();
    if (!minute) return std::nullopt;
    int second = 0, msec = 0;
    if (ScanChar(settings_.TimeSeparator)) {
        const auto scanned = ScanNumber();
        if (!scanned) return std::nullopt;
        second = *scanned;
        if (ScanChar(settings_.DecimalSeparator)) {
            int digits = 0;
            const auto fraction = ScanNumber(&digits);
            if (!fraction || digits > 3) return std::nullopt;
            // The digit count keeps leading zeros meaningful: ".05" is 5 * 10 = 50 milliseconds.
            msec = *fraction * (digits == 1 ? 100 : digits == 2 ? 10 : 1);  // ".5" is half a second
        }
    }
    SkipBlanks();
    int hour24 = *hour;
    // The words of the settings are tried first, then the English ones, so "am" and "pm" work in
    // every locale.
    const bool am = ScanWord(settings_.TimeAMString) || ScanWord("am");
    const bool pm = !am && (ScanWord(settings_.TimePMString) || ScanWord("pm"));
    if (am || pm) {
        if (hour24 < 1 || hour24 > 12) return std::nullopt;
        // 12 am becomes 0, 12 pm stays 12 and 3 pm becomes 15. Hours outside 1 to 12 were refused
        // above.
        hour24 = hour24 % 12 + (pm ? 12 : 0);
    }
    TDateTime time = 0;
    if (!TryEncodeTime(hour24, *minute, second, msec, time)) return std::nullopt;
    return time;
}

}  // namespace

bool TryStrToDateTime(std::string_view text, TDateTime& result, const TFormatSettings& settings) {
    DateTimeScanner scanner(text, settings);
    scanner.SkipBlanks();
    const size_t start = scanner.Position();
    std::optional<TDateTime> date = scanner.ScanDate();
    std::optional<TDateTime> time;
    if (!date) {
        // The failed date may have consumed the hour, which the time scan needs to read again.
        scanner.Rewind(start);
    } else {
        scanner.SkipBlanks();
    }
    // After a date the time is optional, but any remaining text must begin with one.
    if (!scanner.AtEnd()) {
        time = scanner.ScanTime();
        if (!time) return false;
    }
    scanner.SkipBlanks();
    // Refuses trailing text as well as empty or blank input, where neither part was found.
    if (!scanner.AtEnd() || (!date && !time)) return false;
    // A missing part counts as 0. result is written only on success.
    result = ComposeDateTime(date.value_or(0), time.value_or(0));
    return true;
}

// Same rules as TryStrToDateTime, but failure throws EConvertError with the text quoted.
TDateTime StrToDateTime(std::string_view text, const TFormatSettings& settings) {
    TDateTime result = 0;
    if (!TryStrToDateTime(text, result, settings))
        throw EConvertError("'" + std::string(text) + "' is not a valid date and time");
    return result;
}
