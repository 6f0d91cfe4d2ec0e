// Format on random patterns and arguments. Invariants:
//  1. Any pattern with any arguments either returns or throws Exception with one of the two
//     documented messages, each quoting the pattern.
//  2. A pattern without "%" comes back unchanged, whatever the arguments.
//  3. A pattern of literal text, "%%" and directives d, u, x, s, f (with "-", width, "*" width and
//     precision, in either case) gives what the C library's printf gives for the same directives,
//     under Format's own conventions: precision 0 still writes a digit, hex is upper case,
//     "NAN"/"INF", at most 18 decimals, the settings' decimal separator and no "-" before a zero.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/format/Format.h"
#include "platform/sysutils/Exception.h"
#include "platform/text/AsciiCase.h"

namespace {

// Owns the texts that the arguments refer to: TVarRec keeps only a view of them.
struct Arguments {
    std::deque<std::string> texts;
    std::vector<TVarRec> values;

    void AddText(std::string text) {
        texts.push_back(std::move(text));
        values.emplace_back(std::string_view(texts.back()));
    }
};

// An integer argument of the width `kind` picks: 0 int, 1 long long, anything else unsigned long long.
void AddRandomInteger(FuzzedDataProvider& data, Arguments& args, int kind) {
    switch (kind) {
        case 0:
            args.values.emplace_back(data.ConsumeIntegral<int>());
            break;
        case 1:
            args.values.emplace_back(data.ConsumeIntegral<long long>());
            break;
        default:
            args.values.emplace_back(data.ConsumeIntegral<unsigned long long>());
            break;
    }
}

void AddRandomArgument(FuzzedDataProvider& data, Arguments& args) {
    switch (const int kind = data.ConsumeIntegralInRange(0, 5)) {
        case 0:
        case 1:
        case 2:
            AddRandomInteger(data, args, kind);
            break;
        case 3:
            args.values.emplace_back(std::bit_cast<double>(data.ConsumeIntegral<std::uint64_t>()));
            break;
        case 4:
            args.AddText(data.ConsumeRandomLengthString(32));
            break;
        default:
            args.values.emplace_back(data.ConsumeIntegral<char>());
            break;
    }
}

TFormatSettings RandomSettings(FuzzedDataProvider& data) {
    TFormatSettings settings;
    settings.DecimalSeparator = data.ConsumeBool() ? '.' : ',';
    settings.ThousandSeparator = data.ConsumeBool() ? ',' : ' ';
    return settings;
}

// Invariants 1 and 2.
void CheckAnyPattern(const std::string& pattern, const Arguments& args, const TFormatSettings& settings) {
    try {
        const std::string result = Format(pattern, args.values, settings);
        FUZZ_CHECK(pattern.find('%') != std::string::npos || result == pattern);
    } catch (const Exception& failure) {
        FUZZ_CHECK(pattern.find('%') != std::string::npos);
        FUZZ_CHECK(failure.Message() == "Format '" + pattern + "' invalid or incompatible with argument" ||
                   failure.Message() == "No argument for format '" + pattern + "'");
    }
}

std::string Printf(const char* format, auto... values) {
    const int length = std::snprintf(nullptr, 0, format, values...);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}

// The C library's text of an integer argument for d, u or x, before justification.
std::string IntegerText(char type, const TVarRec& arg, int precision) {
    const bool isUnsigned = arg.Type() == TVarRec::TVarType::vtUInt64;
    const unsigned long long bits = arg.Type() == TVarRec::TVarType::vtInteger
                                        ? static_cast<std::uint32_t>(arg.AsInt64())
                                    : isUnsigned ? arg.AsUInt64()
                                                 : static_cast<unsigned long long>(arg.AsInt64());
    // printf writes no digit for a zero with precision 0; Format writes one.
    const int digits = precision > 0 ? precision : 1;
    if (type == 'x') return Printf("%.*llX", digits, bits);
    if (type == 'u' || isUnsigned) return Printf("%.*llu", digits, bits);
    return Printf("%.*lld", digits, static_cast<long long>(arg.AsInt64()));
}

std::string FixedText(double value, int precision, char decimalSeparator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    std::string text = Printf("%.*f", precision, value);
    if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
    for (char& c : text)
        if (c == '.') c = decimalSeparator;
    return text;
}

std::string Justified(std::string text, int width, bool left) {
    const std::size_t padding = static_cast<std::size_t>(width) > text.size() ? width - text.size() : 0;
    return left ? text + std::string(padding, ' ') : std::string(padding, ' ') + text;
}

// A printable ASCII text, so that bytes and characters count alike.
std::string AsciiText(FuzzedDataProvider& data) {
    std::string text = data.ConsumeRandomLengthString(24);
    for (char& c : text) c = static_cast<char>(' ' + static_cast<unsigned char>(c) % 95);
    return text;
}

// Appends one random directive to the pattern, its argument(s) to args and printf's text to expected.
void AddDirective(FuzzedDataProvider& data, std::string& pattern, Arguments& args, std::string& expected,
                  const TFormatSettings& settings) {
    const char type = data.PickValueInArray({'d', 'u', 'x', 's', 'f'});
    const bool left = data.ConsumeBool();
    const int width = data.ConsumeBool() ? data.ConsumeIntegralInRange(0, 40) : 0;
    const bool starWidth = width > 0 && data.ConsumeBool();
    const bool hasPrecision = data.ConsumeBool();
    const int precision = hasPrecision ? data.ConsumeIntegralInRange(0, 24) : 0;

    pattern += '%';
    if (left) pattern += '-';
    if (starWidth) {
        pattern += '*';
        args.values.emplace_back(width);
    } else if (width > 0) {
        pattern += std::to_string(width);
    }
    if (hasPrecision) pattern += '.' + std::to_string(precision);
    pattern += data.ConsumeBool() ? AsciiUpper(type) : type;

    std::string text;
    if (type == 's') {
        args.AddText(AsciiText(data));
        text = std::string(args.values.back().AsText());
        if (hasPrecision) text = text.substr(0, static_cast<std::size_t>(precision));
    } else if (type == 'f') {
        const double value = std::bit_cast<double>(data.ConsumeIntegral<std::uint64_t>());
        args.values.emplace_back(value);
        text = FixedText(value, hasPrecision ? std::min(precision, 18) : 2, settings.DecimalSeparator);
    } else {
        AddRandomInteger(data, args, data.ConsumeIntegralInRange(0, 2));
        text = IntegerText(type, args.values.back(), precision);
    }
    expected += Justified(std::move(text), width, left);
}

// Invariant 3.
void CheckAgainstPrintf(FuzzedDataProvider& data, const TFormatSettings& settings) {
    std::string pattern;
    std::string expected;
    Arguments args;
    for (int segment = 0; segment < 12 && data.remaining_bytes() > 0; ++segment) {
        switch (data.ConsumeIntegralInRange(0, 2)) {
            case 0: {
                std::string literal = data.ConsumeRandomLengthString(16);
                std::erase(literal, '%');
                pattern += literal;
                expected += literal;
                break;
            }
            case 1:
                pattern += "%%";
                expected += '%';
                break;
            default:
                AddDirective(data, pattern, args, expected, settings);
                break;
        }
    }
    FUZZ_CHECK(Format(pattern, args.values, settings) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const TFormatSettings settings = RandomSettings(data);
    Arguments args;
    const int count = data.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < count; ++i) AddRandomArgument(data, args);
    // Short patterns: enough for every directive, and no request for gigabytes of padding.
    CheckAnyPattern(data.ConsumeRandomLengthString(256), args, settings);
    CheckAgainstPrintf(data, settings);
    return 0;
}
