// The value conversions of ChangeStringParams (TProgressValue and the attribute step), on random
// texts, integers and Booleans and random attribute codes. Invariants:
//  1. As text, a text is itself, an integer its decimal digits, a Boolean "True" or "False".
//  2. As an integer, a text converts exactly when, without the characters of code 32 or less at
//     its ends, it is an optional "+" or "-" and decimal digits whose value fits 64 bits; a
//     Boolean is 1 or 0. Anything else throws Exception.
//  3. As a Boolean, a text converts exactly when it is "true" or "false" in any case (ends
//     trimmed), or converts as an integer (true when not 0); an integer is true when not 0.
//  4. An integer's and a Boolean's text convert back to the same value.
//  5. An attribute code changes its own attribute of the line only, to the converted value (low
//     byte for alignment and style, 32 bits for the colour, a font size only within 32 bits); a
//     code above 6 changes nothing; the step throws Exception exactly when the conversion fails.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/text/AsciiCase.h"
#include "progress/ProgressViewer.h"
#include "progress/detail/StringParam.h"

namespace {

std::string_view TrimmedEnds(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
    return text;
}

// Invariant 2's rule for a text, worked out digit by digit.
std::optional<std::int64_t> ExpectedInteger(std::string_view text) {
    text = TrimmedEnds(text);
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        if (__builtin_mul_overflow(value, 10, &value) ||
            __builtin_add_overflow(value, negative ? -digit : digit, &value))
            return std::nullopt;
    }
    return value;
}

std::optional<bool> ExpectedBoolean(std::string_view text) {
    const std::string word = AsciiLower(TrimmedEnds(text));
    if (word == "true") return true;
    if (word == "false") return false;
    if (const auto number = ExpectedInteger(text)) return *number != 0;
    return std::nullopt;
}

template <typename Conversion>
auto Attempt(Conversion conversion) -> std::optional<decltype(conversion())> {
    try {
        return conversion();
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// What a value should convert to; nullopt where the conversion should throw.
struct Expected {
    std::string text;
    std::optional<std::int64_t> integer;
    std::optional<bool> boolean;
};

Expected CheckConversions(const TProgressValue& value, Expected expected) {
    FUZZ_CHECK(value.AsText() == expected.text);
    FUZZ_CHECK(Attempt([&] { return value.AsInteger(); }) == expected.integer);
    FUZZ_CHECK(Attempt([&] { return value.AsBoolean(); }) == expected.boolean);
    return expected;
}

// Invariants 1 to 4 for a value chosen by the input, which goes to `value`.
Expected CheckRandomValue(FuzzedDataProvider& data, std::optional<TProgressValue>& value) {
    switch (data.ConsumeIntegralInRange(0, 2)) {
        case 0: {
            const std::int64_t number = data.ConsumeIntegral<std::int64_t>();
            value.emplace(number);
            const TProgressValue asText(std::to_string(number));
            FUZZ_CHECK(asText.AsInteger() == number && asText.AsBoolean() == (number != 0));
            return CheckConversions(*value, {std::to_string(number), number, number != 0});
        }
        case 1: {
            const bool flag = data.ConsumeBool();
            value.emplace(flag);
            FUZZ_CHECK(TProgressValue(flag ? "True" : "False").AsBoolean() == flag);
            return CheckConversions(*value, {flag ? "True" : "False", flag ? 1 : 0, flag});
        }
        default: {
            std::string text = data.ConsumeRandomLengthString(48);
            value.emplace(text);
            return CheckConversions(*value, {text, ExpectedInteger(text), ExpectedBoolean(text)});
        }
    }
}

TStringInfo SampleLine() {
    TStringInfo line;
    line.Id = 7;
    line.Text = "line";
    line.Alignment = 2;
    line.FontName = "MS Sans Serif";
    line.FontSize = 8;
    line.FontStyle = 1;
    line.FontColor = 0x8000;
    line.TextHeight = 13;
    return line;
}

bool SameLine(const TStringInfo& a, const TStringInfo& b) {
    return a.Id == b.Id && a.Text == b.Text && a.Alignment == b.Alignment && a.WordWrap == b.WordWrap &&
           a.FontName == b.FontName && a.FontSize == b.FontSize && a.FontStyle == b.FontStyle &&
           a.FontColor == b.FontColor && a.TextHeight == b.TextHeight;
}

// Invariant 5: the line the code should give, or nullopt when the step should throw.
std::optional<TStringInfo> ExpectedLine(std::uint8_t code, const Expected& value) {
    TStringInfo line = SampleLine();
    const bool needsInteger =
        code == spAlignment || code == spFontSize || code == spFontStyle || code == spFontColor;
    if (needsInteger && !value.integer) return std::nullopt;
    const std::int64_t number = value.integer.value_or(0);
    switch (code) {
        case spText:
            line.Text = value.text;
            break;
        case spAlignment:
            line.Alignment = static_cast<std::uint8_t>(number & 0xFF);
            break;
        case spWordWrap:
            if (!value.boolean) return std::nullopt;
            line.WordWrap = *value.boolean;
            break;
        case spFontName:
            line.FontName = value.text;
            break;
        case spFontSize:
            if (number < std::numeric_limits<std::int32_t>::min() ||
                number > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            line.FontSize = static_cast<std::int32_t>(number);
            break;
        case spFontStyle:
            line.FontStyle = static_cast<std::uint8_t>(number & 0xFF);
            break;
        case spFontColor:
            line.FontColor = static_cast<std::uint32_t>(number);
            break;
        default:
            break;
    }
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const std::uint8_t code = data.ConsumeIntegral<std::uint8_t>();
    std::optional<TProgressValue> value;
    const Expected expected = CheckRandomValue(data, value);

    const std::optional<TStringInfo> expectedLine = ExpectedLine(code, expected);
    TStringInfo line = SampleLine();
    try {
        detail::ApplyStringParam(line, code, *value);
        FUZZ_CHECK(expectedLine && SameLine(line, *expectedLine));
    } catch (const Exception&) {
        FUZZ_CHECK(!expectedLine);
    }
    return 0;
}
