/*
 * Turns isql's list output into rows with one pass over its lines. Each line either ends the
 * record, adds a value to it or continues its last value, and IsColumnLine decides between the
 * last two by layout alone.
 */
#include "tests/support/firebird/IsqlListOutput.h"

namespace {

// Column names take 31 characters at most, and isql pads them to this width.
constexpr size_t kValueColumn = 32;

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// "NAME", blanks up to the value column, then the value.
bool IsColumnLine(std::string_view line) {
    if (line.size() < kValueColumn || !IsNameChar(line[0])) return false;
    size_t nameEnd = 0;
    while (nameEnd < kValueColumn && IsNameChar(line[nameEnd])) ++nameEnd;
    for (size_t i = nameEnd; i < kValueColumn; ++i)
        if (line[i] != ' ') return false;
    // Thirty-two name characters in a row leave no blank before the value, so such a line is text.
    return nameEnd < kValueColumn;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

TTextRows ParseIsqlList(std::string_view output) {
    TTextRows rows;
    std::vector<std::string> record;
    auto endRecord = [&] {
        if (!record.empty()) rows.push_back(std::move(record));
        record.clear();
    };
    while (!output.empty()) {
        size_t end = output.find('\n');
        std::string_view line = output.substr(0, end);
        output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
        // Blank lines before a record are skipped; inside one, a line of blanks only is not empty
        // and continues the value.
        if (TrimRight(line).empty() && record.empty()) continue;
        if (line.empty()) {
            endRecord();
        } else if (IsColumnLine(line)) {
            record.emplace_back(TrimRight(line.substr(kValueColumn)));
        } else if (!record.empty()) {
            // Text outside a record has no value to continue and is dropped.
            record.back() += '\n';
            record.back() += TrimRight(line);
        }
    }
    endRecord();
    return rows;
}
