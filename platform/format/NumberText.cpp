/*
 * Turns integers and doubles into text by running std::to_chars into a stack buffer and then
 * reshaping the result: upper-case digits, zero padding, the caller's separators, another exponent
 * form. The floating-point functions first offer the value to AppendNonFinite and stop if it wrote
 * something, so their later steps meet finite values only. Text already in out stays, since
 * results are only appended.
 */
#include "platform/format/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/text/AsciiCase.h"

namespace number_text {
namespace {

// Fixed output of the largest double has 309 integer digits; decimals are capped below.
constexpr size_t kBufferSize = 400;

// Returns true once it has written a text, which tells the caller to return at once. NaN gets no
// sign.
bool AppendNonFinite(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NAN";
    } else if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
    } else {
        return false;
    }
    return true;
}

void AppendPadded(std::string& out, std::string_view digits, int minDigits) {
    // Compared as int, so a negative minDigits adds nothing instead of turning into a huge
    // unsigned count.
    if (minDigits > static_cast<int>(digits.size())) out.append(minDigits - digits.size(), '0');
    out += digits;
}

// A minus in front of a text whose digits are all zero ("-0.00") is dropped.
void DropNegativeZero(std::string& text) {
    // Works on the rounded text, because rounding can produce the zero: -0.004 with two decimals
    // arrives as "-0.00" and leaves as "0.00", while "-0.01" keeps its minus.
    if (!text.empty() && text[0] == '-' &&
        std::none_of(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; }))
        text.erase(0, 1);
}

void AppendGrouped(std::string& out, std::string_view integerDigits, char thousandSeparator) {
    for (size_t i = 0; i < integerDigits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 gets one at i
        // = 1 (6 left) and i = 4 (3 left). The i > 0 test keeps 123456 from starting with one.
        if (i > 0 && thousandSeparator != 0 && (integerDigits.size() - i) % 3 == 0) out += thousandSeparator;
        out += integerDigits[i];
    }
}

}  // namespace

void AppendSigned(std::string& out, int64_t value, int minDigits) {
    // Negated as unsigned, since -value would overflow for INT64_MIN. The minus does not count
    // towards minDigits: -5 with 3 gives -005.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (value < 0) out += '-';
    AppendUnsigned(out, magnitude, minDigits, 10);
}

void AppendUnsigned(std::string& out, uint64_t value, int minDigits, int base) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    // to_chars writes digits above 9 as lower-case letters.
    std::transform(buffer, result.ptr, buffer, [](char c) { return AsciiUpper(c); });
    AppendPadded(out, std::string_view(buffer, result.ptr - buffer), minDigits);
}

void AppendFixed(std::string& out, double value, int decimals, char decimalSeparator,
                 char thousandSeparator) {
    if (AppendNonFinite(out, value)) return;
    char buffer[kBufferSize];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    DropNegativeZero(text);
    std::string_view rest = text;
    // The minus comes off before grouping, which counts characters: "-123456" would become
    // "-,123,456".
    if (!rest.empty() && rest[0] == '-') {
        out += '-';
        rest.remove_prefix(1);
    }
    // With 0 decimals there is no point; find then gives npos and the whole text is the integer
    // part.
    const auto point = rest.find('.');
    AppendGrouped(out, rest.substr(0, point), thousandSeparator);
    if (point != std::string_view::npos) {
        out += decimalSeparator;
        out += rest.substr(point + 1);
    }
}

void AppendScientific(std::string& out, double value, int digits, char decimalSeparator) {
    if (AppendNonFinite(out, value)) return;
    char buffer[kBufferSize];
    // This precision counts digits after the point, hence one less than the significant digits.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                      std::max(digits, 1) - 1);
    std::string_view text(buffer, result.ptr - buffer);
    const auto e = text.find('e');
    for (char c : text.substr(0, e)) out += c == '.' ? decimalSeparator : c;
    out += 'E';
    out += text[e + 1];  // to_chars always writes the exponent's sign
    AppendPadded(out, text.substr(e + 2), 3);
}

void AppendGeneral(std::string& out, double value, int digits, char decimalSeparator) {
    if (AppendNonFinite(out, value)) return;
    char buffer[kBufferSize];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, std::max(digits, 1));
    std::string_view text(buffer, result.ptr - buffer);
    const auto e = text.find('e');
    for (char c : text.substr(0, e)) out += c == '.' ? decimalSeparator : c;
    if (e == std::string_view::npos) return;
    out += 'E';
    // A plus is dropped and leading zeros go below: e+20 becomes E20, e-05 becomes E-5.
    if (text[e + 1] == '-') out += '-';
    std::string_view exponent = text.substr(e + 2);
    while (exponent.size() > 1 && exponent[0] == '0') exponent.remove_prefix(1);
    out += exponent;
}

}  // namespace number_text
