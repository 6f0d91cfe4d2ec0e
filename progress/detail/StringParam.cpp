/*
 * Writes one coded attribute into a line's text, layout or font fields, picking the conversion by
 * the code. Only the font size is range-checked; the other numeric attributes keep just their low
 * bits.
 */
#include "progress/detail/StringParam.h"

#include <limits>
#include <string>

namespace detail {
namespace {

std::int32_t AsInt32(const TProgressValue& value) {
    const std::int64_t number = value.AsInteger();
    // Compared as 64-bit before the cast, so 2147483648 throws instead of wrapping to a negative
    // size.
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        throw Exception("Значение " + std::to_string(number) + " вне допустимого диапазона");
    return static_cast<std::int32_t>(number);
}

}  // namespace

void ApplyStringParam(TStringInfo& line, std::uint8_t code, const TProgressValue& value) {
    switch (code) {
        case spText:
            line.Text = value.AsText();
            break;
        case spAlignment:
            // Only the low byte is kept: 258 becomes 2, and -1 becomes 255.
            line.Alignment = static_cast<std::uint8_t>(value.AsInteger() & 0xFF);
            break;
        case spWordWrap:
            line.WordWrap = value.AsBoolean();
            break;
        case spFontName:
            line.FontName = value.AsText();
            break;
        case spFontSize:
            line.FontSize = AsInt32(value);
            break;
        case spFontStyle:
            line.FontStyle = static_cast<std::uint8_t>(value.AsInteger() & 0xFF);
            break;
        case spFontColor:
            // Keeps the low 32 bits, so -1 is stored as 0xFFFFFFFF.
            line.FontColor = static_cast<std::uint32_t>(value.AsInteger());
            break;
        default:
            break;
    }
}

}  // namespace detail
