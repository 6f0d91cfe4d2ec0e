#pragma once

#include <string>
#include <string_view>
#include <vector>

// A statement text with its ":NAME" parameters turned into the "?" marks the
// server understands, and the name that stands at each mark, in order.
struct TIBParsedSql {
    std::string text;
    std::vector<std::string> names;  // upper case, one per "?"
};

// Replaces every ":NAME" (letters, digits, "_" and "$" after a letter or "_")
// by "?", leaving quoted texts, quoted identifiers and comments untouched.
// A ":" not followed by a name stays as it is.
TIBParsedSql ParseSqlParams(std::string_view sql);
