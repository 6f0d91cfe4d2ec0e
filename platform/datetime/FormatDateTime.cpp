/*
 * Turns a date and time into text by walking a pattern from left to right. The public functions
 * build one writer, which splits the value into its parts once, then run Write over the pattern
 * and take the finished string. Write handles one token per turn and calls itself for tokens that
 * stand for a whole pattern of the settings. Nested text lands in the same buffer and shares the
 * flag that decides whether "m" is a month or a minute.
 */
#include <cmath>

#include "platform/datetime/DateTime.h"
#include "platform/text/AsciiCase.h"

namespace {

// Patterns in the settings may name each other ("c" holds the short date pattern); nesting stops here.
constexpr int kMaxNesting = 3;

// Serves a single formatting call. It holds the settings by reference, so they must outlive it.
class DateTimeWriter {
public:
    DateTimeWriter(TDateTime value, const TFormatSettings& settings) : value_(value), settings_(settings) {
        DecodeDate(value, year_, month_, day_);
        DecodeTime(value, hour_, minute_, second_, msec_);
    }

    void Write(std::string_view pattern, int nesting);
    // Moves the buffer out, so call it once, after the last Write.
    std::string Result() { return std::move(out_); }

private:
    // Pads with leading zeros but never cuts: 5 in two digits gives "05", 2024 stays "2024".
    void Number(int value, int digits) {
        const std::string text = std::to_string(value);
        if (static_cast<int>(text.size()) < digits) out_.append(digits - text.size(), '0');
        out_ += text;
    }
    // Ignores letter case, so "Dd" is a run of two. pos must lie inside the pattern.
    size_t RunLength(std::string_view pattern, size_t pos) const {
        size_t end = pos;
        while (end < pattern.size() && AsciiLower(pattern[end]) == AsciiLower(pattern[pos])) ++end;
        return end - pos;
    }
    // The hour is written before its marker is reached, so this looks ahead through the rest of
    // the current pattern.
    bool HasAmPmAfter(std::string_view rest) const;
    size_t WriteAmPm(std::string_view rest);
    void WriteDay(size_t count, int nesting);
    void WriteHour(size_t count, std::string_view rest);

    TDateTime value_;
    const TFormatSettings& settings_;
    int year_ = 0, month_ = 0, day_ = 0, hour_ = 0, minute_ = 0, second_ = 0, msec_ = 0;
    // Set by an hour run and cleared by the next other token; literals, quoted text and am/pm
    // markers leave it alone.
    bool afterHour_ = false;
    std::string out_;
};

bool DateTimeWriter::HasAmPmAfter(std::string_view rest) const {
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string_view tail = rest.substr(i);
        if (AsciiStartsWithNoCase(tail, "am/pm") || AsciiStartsWithNoCase(tail, "a/p") ||
            AsciiStartsWithNoCase(tail, "ampm"))
            return true;
    }
    return false;
}

// Writes the am/pm token at the start of rest and returns its length; 0 when there is none.
size_t DateTimeWriter::WriteAmPm(std::string_view rest) {
    const bool pm = hour_ >= 12;
    if (AsciiStartsWithNoCase(rest, "am/pm")) {
        // The word is cut from the pattern itself, which keeps its letter case: "AM/PM" gives
        // "PM", "am/pm" gives "pm".
        const std::string_view word = pm ? rest.substr(3, 2) : rest.substr(0, 2);
        out_ += word;
        return 5;
    }
    if (AsciiStartsWithNoCase(rest, "a/p")) {
        out_ += pm ? rest[2] : rest[0];
        return 3;
    }
    if (AsciiStartsWithNoCase(rest, "ampm")) {
        out_ += pm ? settings_.TimePMString : settings_.TimeAMString;
        return 4;
    }
    return 0;
}

void DateTimeWriter::WriteDay(size_t count, int nesting) {
    // The name arrays start at index 0 with Sunday, hence the minus one.
    const int weekDay = DayOfWeek(value_) - 1;
    if (count <= 2) Number(day_, static_cast<int>(count));
    if (count == 3) out_ += settings_.ShortDayNames[weekDay];
    if (count == 4) out_ += settings_.LongDayNames[weekDay];
    if (count == 5) Write(settings_.ShortDateFormat, nesting + 1);
    if (count >= 6) Write(settings_.LongDateFormat, nesting + 1);
}

void DateTimeWriter::WriteHour(size_t count, std::string_view rest) {
    int hour = hour_;
    if (HasAmPmAfter(rest)) {
        // On the 12-hour clock 15 becomes 3, while 0 and 12 both become 12.
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    Number(hour, count >= 2 ? 2 : 1);
}

void DateTimeWriter::Write(std::string_view pattern, int nesting) {
    // Callers start at 0, so levels 0 to 3 write. A settings pattern that names itself ends here
    // instead of recursing without end.
    if (nesting > kMaxNesting) return;
    size_t pos = 0;
    while (pos < pattern.size()) {
        const char c = pattern[pos];
        const char token = AsciiLower(c);
        const size_t count = RunLength(pattern, pos);
        if (c == '"' || c == '\'') {
            const auto close = pattern.find(c, pos + 1);
            // Only the same kind of quote closes the text, so the other kind can stand inside it.
            // Without a closing quote the rest of the pattern is literal.
            const auto end = close == std::string_view::npos ? pattern.size() : close;
            out_ += pattern.substr(pos + 1, end - pos - 1);
            pos = close == std::string_view::npos ? end : end + 1;
            continue;
        }
        // An "a" that starts no marker goes on to the default branch and is written as a letter.
        if (token == 'a') {
            const size_t length = WriteAmPm(pattern.substr(pos));
            if (length > 0) {
                pos += length;
                continue;
            }
        }
        bool hourToken = false;
        size_t used = count;
        switch (token) {
            case 'c':
                // Other tokens take their whole run, but each "c" counts by itself.
                used = 1;
                Write(settings_.ShortDateFormat, nesting + 1);
                // At exactly midnight only the date is written.
                if (hour_ != 0 || minute_ != 0 || second_ != 0 || msec_ != 0) {
                    out_ += ' ';
                    Write(settings_.LongTimeFormat, nesting + 1);
                }
                break;
            case 'd':
                WriteDay(count, nesting);
                break;
            case 'm':
                // At 09:05 "hh:mm" gives "09:05", but without an hour before it "mm" is the month.
                // Three or more letters give the month name even after an hour.
                if (afterHour_ && count <= 2)
                    Number(minute_, static_cast<int>(count));
                else if (count <= 2)
                    Number(month_, static_cast<int>(count));
                else
                    out_ += count == 3 ? settings_.ShortMonthNames[month_ - 1]
                                       : settings_.LongMonthNames[month_ - 1];
                break;
            case 'y':
                // For 2005 "yy" gives "05" and "yyy" or longer gives "2005".
                count <= 2 ? Number(year_ % 100, 2) : Number(year_, 4);
                break;
            case 'h':
                WriteHour(count, pattern.substr(pos + count));
                hourToken = true;
                break;
            case 'n':
                Number(minute_, count >= 2 ? 2 : 1);
                break;
            case 's':
                Number(second_, count >= 2 ? 2 : 1);
                break;
            case 'z':
                // Seven milliseconds give "7" for "z" or "zz" and "007" for "zzz".
                Number(msec_, count >= 3 ? 3 : 1);
                break;
            case 't':
                Write(count >= 2 ? settings_.LongTimeFormat : settings_.ShortTimeFormat, nesting + 1);
                break;
            default:
                // Separators and literal characters leave "m right after h" as it was.
                out_ += c == '/' ? settings_.DateSeparator : c == ':' ? settings_.TimeSeparator : c;
                ++pos;
                continue;
        }
        // Assigned after any nested Write, so an hour at the end of a nested pattern cannot turn a
        // later outer "m" into minutes.
        afterHour_ = hourToken;
        pos += used;
    }
}

}  // namespace

std::string FormatDateTime(std::string_view pattern, TDateTime value, const TFormatSettings& settings) {
    DateTimeWriter writer(value, settings);
    writer.Write(pattern.empty() ? std::string_view("c") : pattern, 0);
    return writer.Result();
}

std::string FormatDateTime(std::string_view pattern, TDateTime value) {
    return FormatDateTime(pattern, value, DefaultFormatSettings());
}

std::string DateTimeToStr(TDateTime value, const TFormatSettings& settings) {
    return FormatDateTime("c", value, settings);
}

std::string DateTimeToStr(TDateTime value) {
    return DateTimeToStr(value, DefaultFormatSettings());
}
