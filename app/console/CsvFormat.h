#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/station/TideLogRow.h"

// Cells and lines of a CSV file that the spreadsheet programs of a Russian office open by a
// double click: UTF-8 behind a byte-order mark, ";" between the cells, "," as the decimal mark,
// dates as "dd.mm.yyyy hh:mm:ss", lines ended by CR LF.

inline constexpr std::string_view kCsvByteOrderMark = "\xEF\xBB\xBF";

// A text cell. It stands in double quotes, its quotes doubled, when it holds ";", a quote or a
// line break. A text that a spreadsheet would compute (one starting with "=", "+", "-", "@", a
// tab or a carriage return) is shown as text: it gets a leading "'" inside the quotes.
std::string CsvTextCell(std::string_view text);

// A whole number as it stands, a negative one with its minus: a spreadsheet reads it as a number.
std::string CsvNumberCell(std::int64_t value);

// Litres with two decimals after a decimal comma ("12,30", "-0,50").
std::string CsvLitresCell(TLitres litres);

// A date and time ("01.02.2024 14:05:31").
std::string CsvDateTimeCell(TDateTime value);

// The cells, already made by the functions above, joined by ";" and ended by CR LF.
std::string CsvLine(const std::vector<std::string>& cells);
