#include "platform/db/IBSqlParams.h"

#include <cctype>

#include "platform/text/AsciiCase.h"

namespace {

bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsNamePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// The position just after the part that starts at `from` and ends with
// `closing` (a quote or "*/"), or the end of the text when it is not closed.
size_t SkipTo(std::string_view sql, size_t from, std::string_view closing) {
    size_t end = sql.find(closing, from);
    return end == std::string_view::npos ? sql.size() : end + closing.size();
}

// The position after a part that must be copied unchanged (a quoted text, a
// quoted identifier or a comment) starting at `at`, or `at` itself when none
// starts there. Doubled quotes inside quotes end and restart the part, which
// copies the same characters.
size_t SkipVerbatim(std::string_view sql, size_t at) {
    char c = sql[at];
    if (c == '\'' || c == '"') return SkipTo(sql, at + 1, std::string_view(&sql[at], 1));
    if (sql.substr(at, 2) == "--") return SkipTo(sql, at + 2, "\n");
    if (sql.substr(at, 2) == "/*") return SkipTo(sql, at + 2, "*/");
    return at;
}

}  // namespace

TIBParsedSql ParseSqlParams(std::string_view sql) {
    TIBParsedSql parsed;
    parsed.text.reserve(sql.size());
    size_t i = 0;
    while (i < sql.size()) {
        size_t verbatimEnd = SkipVerbatim(sql, i);
        if (verbatimEnd != i) {
            parsed.text.append(sql.substr(i, verbatimEnd - i));
            i = verbatimEnd;
            continue;
        }
        if (sql[i] == ':' && i + 1 < sql.size() && IsNameStart(sql[i + 1])) {
            size_t end = i + 1;
            while (end < sql.size() && IsNamePart(sql[end])) ++end;
            parsed.names.push_back(AsciiUpper(sql.substr(i + 1, end - i - 1)));
            parsed.text.push_back('?');
            i = end;
            continue;
        }
        parsed.text.push_back(sql[i]);
        ++i;
    }
    return parsed;
}
