/*
 * Formats single values as CSV cells and joins finished cells into a line. Text is the only kind
 * that gets quoted; numbers, litres and dates are built from characters that need no quoting.
 * CsvLine adds separators without looking inside the cells, so each must have passed through its
 * cell function first.
 */
#include "app/console/CsvFormat.h"

#include "platform/datetime/DateTime.h"
#include "platform/datetime/FormatSettings.h"

namespace {

// TLitres counts ten-thousandths of a litre: 12.3 litres is 123000.
constexpr std::int64_t kTenThousandthsPerHundredth = 100;

bool StartsAFormula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

TFormatSettings RussianDateTime() {
    TFormatSettings settings;
    settings.DateSeparator = '.';
    settings.TimeSeparator = ':';
    return settings;
}

}  // namespace

std::string CsvTextCell(std::string_view text) {
    const bool formula = StartsAFormula(text);
    if (!formula && text.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(text);
    // A formula-like text is quoted even without special characters: -5 becomes "'-5".
    std::string quoted = formula ? "\"'" : "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CsvNumberCell(std::int64_t value) {
    return std::to_string(value);
}

std::string CsvLitresCell(TLitres litres) {
    // Half a hundredth rounds away from zero; the sign stands apart, so that -0.5 litres keeps it.
    const std::int64_t half = kTenThousandthsPerHundredth / 2;
    // Division drops the remainder towards zero, hence the half with the value's own sign: -5000
    // gives -5050 / 100 = -50, written "-0,50". A value of -40 gives 0 and so loses its minus.
    const std::int64_t hundredths =
        (litres >= 0 ? litres + half : litres - half) / kTenThousandthsPerHundredth;
    const std::uint64_t magnitude =
        hundredths < 0 ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
    const std::uint64_t fraction = magnitude % 100;
    // A fraction below 10 needs its leading zero: 1205 hundredths are "12,05".
    return (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100) + (fraction < 10 ? ",0" : ",") +
           std::to_string(fraction);
}

std::string CsvDateTimeCell(TDateTime value) {
    static const TFormatSettings settings = RussianDateTime();
    // In the pattern "/" stands for the date separator set above, and "nn" for minutes.
    return FormatDateTime("dd/mm/yyyy hh:nn:ss", value, settings);
}

std::string CsvLine(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += ';';
        line += cells[i];
    }
    return line + "\r\n";
}
