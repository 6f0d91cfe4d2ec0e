#pragma once

#include <string>
#include <string_view>
#include <vector>

// Rows of a query result as texts, in the order of the select list.
using TTextRows = std::vector<std::vector<std::string>>;

// How isql shows a NULL value.
inline constexpr std::string_view kIsqlNull = "<null>";

// Parses what isql prints for a select under SET LIST ON: one "NAME value"
// line per column (the value from the 33rd character on, its trailing
// blanks dropped), records separated by blank lines. A line that is not a
// column line continues the value before it (a text holding a line break).
TTextRows ParseIsqlList(std::string_view output);
