/*
 * Expands a printf-like pattern into text, taking typed arguments from a span. The public
 * overloads all end in a temporary Formatter, whose run copies literal text through and, at each
 * percent sign, first parses a directive and then converts and pads one argument. The position in
 * the pattern, the index of the next argument and the output are shared by these steps, so their
 * order decides which argument goes where. A bad pattern or an unsuitable argument throws, and the
 * partial output is lost.
 */
#include "platform/format/Format.h"

#include <algorithm>
#include <optional>

#include "platform/format/NumberText.h"
#include "platform/sysutils/Exception.h"
#include "platform/text/AsciiCase.h"

namespace {

using TVarType = TVarRec::TVarType;

// Widths and precisions beyond this are taken as a broken pattern rather than a request for memory.
constexpr int kMaxWidth = 1 << 20;
// More significant digits or decimals than this are not carried by a double.
constexpr int kMaxFloatPrecision = 18;

struct Directive {
    bool leftJustify = false;
    int width = 0;
    // Empty means that no precision was given, which lets each conversion choose its own default;
    // an explicit 0 is kept as 0.
    std::optional<int> precision;
    char type = 0;
};

class Formatter {
public:
    Formatter(std::string_view pattern, std::span<const TVarRec> args, const TFormatSettings& settings)
        : pattern_(pattern), args_(args), settings_(settings) {}

    std::string Run();

private:
    [[noreturn]] void FailInvalid() const {
        throw Exception("Format '" + std::string(pattern_) + "' invalid or incompatible with argument");
    }
    [[noreturn]] void FailNoArgument() const {
        throw Exception("No argument for format '" + std::string(pattern_) + "'");
    }

    // Gives '\0' at the end of the pattern, so the parsing code can look ahead without testing
    // bounds; a directive cut short then fails on its type.
    char Peek() const { return pos_ < pattern_.size() ? pattern_[pos_] : '\0'; }
    const TVarRec& NextArgument();
    std::optional<int> ParseNumberOrStar();
    Directive ParseDirective();
    void AppendArgument(const Directive& directive);
    std::string ConvertArgument(const Directive& directive, const TVarRec& arg);
    void AppendJustified(const Directive& directive, std::string_view text, size_t length);

    std::string_view pattern_;
    std::span<const TVarRec> args_;
    // Held by reference, so the settings must outlive the formatter.
    const TFormatSettings& settings_;
    size_t pos_ = 0;
    // Moved on by values and by each "*", and set outright by an index prefix; later directives
    // continue from there, so "%1:s %s" takes arguments 1 and 2.
    size_t argIndex_ = 0;
    std::string out_;
};

size_t Utf8Length(std::string_view text) {
    size_t length = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), that is one for each
    // character.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++length;
    return length;
}

// The first `count` UTF-8 characters of text.
std::string_view Utf8Prefix(std::string_view text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Cuts only at the first byte of the character after the last one wanted, so no character
        // is split: with count 1, a two-byte letter followed by "x" gives the first 2 bytes.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) return text.substr(0, i);
    }
    return text;
}

std::string Formatter::Run() {
    out_.reserve(pattern_.size() + 16 * args_.size());
    while (pos_ < pattern_.size()) {
        const auto percent = pattern_.find('%', pos_);
        // Without a further percent sign the length is huge, and substr trims it to the rest of
        // the pattern.
        out_.append(pattern_.substr(pos_, percent - pos_));
        if (percent == std::string_view::npos) break;
        pos_ = percent + 1;
        if (Peek() == '%') {
            out_ += '%';
            ++pos_;
            continue;
        }
        // Parsing comes first because a "*" takes its argument before the value: "%*d" with 5 and
        // 42 gives 42 in a width of 5.
        AppendArgument(ParseDirective());
    }
    return std::move(out_);
}

const TVarRec& Formatter::NextArgument() {
    if (argIndex_ >= args_.size()) FailNoArgument();
    return args_[argIndex_++];
}

std::optional<int> Formatter::ParseNumberOrStar() {
    if (Peek() == '*') {
        ++pos_;
        const TVarRec& arg = NextArgument();
        if (arg.Type() != TVarType::vtInteger) FailInvalid();
        return static_cast<int>(arg.AsInt64());
    }
    if (Peek() < '0' || Peek() > '9') return std::nullopt;
    int value = 0;
    while (Peek() >= '0' && Peek() <= '9') {
        value = value * 10 + (Peek() - '0');
        // Tested at each digit, so value stays far below the overflow of int however many digits
        // follow.
        if (value > kMaxWidth) FailInvalid();
        ++pos_;
    }
    return value;
}

Directive Formatter::ParseDirective() {
    Directive directive;
    // This number may be an index or a width; only a ':' after it tells. In "%1:6.2f" the 1
    // becomes the index, then 6 is read as the width and 2 as the precision.
    std::optional<int> number = ParseNumberOrStar();
    if (Peek() == ':') {
        if (!number || *number < 0) FailInvalid();
        argIndex_ = static_cast<size_t>(*number);
        ++pos_;
        number.reset();
    }
    if (!number) {
        if (Peek() == '-') {
            directive.leftJustify = true;
            ++pos_;
        }
        number = ParseNumberOrStar();
    }
    // A number from "*" has not been limited yet: a negative one becomes width 0 and does not turn
    // on left justification.
    if (number) directive.width = std::clamp(*number, 0, kMaxWidth);
    if (Peek() == '.') {
        ++pos_;
        const auto precision = ParseNumberOrStar();
        // A '.' with no number after it means precision 0, not the default.
        directive.precision = precision ? std::clamp(*precision, 0, kMaxWidth) : 0;
    }
    directive.type = Peek();
    // Lower-casing makes "%D" and "%d" the same directive.
    directive.type = AsciiLower(directive.type);
    ++pos_;
    return directive;
}

void Formatter::AppendArgument(const Directive& directive) {
    if (directive.type == '\0' || std::string_view("dusxefgn").find(directive.type) == std::string_view::npos)
        FailInvalid();
    const TVarRec& arg = NextArgument();
    if (directive.type == 's') {
        if (arg.Type() != TVarType::vtString && arg.Type() != TVarType::vtChar) FailInvalid();
        std::string_view text = arg.AsText();
        if (directive.precision) text = Utf8Prefix(text, *directive.precision);
        // The character count matters only for padding, so it is skipped when no width was given.
        AppendJustified(directive, text, directive.width > 0 ? Utf8Length(text) : 0);
        return;
    }
    const std::string text = ConvertArgument(directive, arg);
    AppendJustified(directive, text, text.size());
}

std::string Formatter::ConvertArgument(const Directive& directive, const TVarRec& arg) {
    std::string text;
    const TVarType type = arg.Type();
    const bool isInteger =
        type == TVarType::vtInteger || type == TVarType::vtInt64 || type == TVarType::vtUInt64;
    const int minDigits = directive.precision.value_or(0);
    const auto floatPrecision = [&](int fallback) {
        return std::min(directive.precision.value_or(fallback), kMaxFloatPrecision);
    };
    switch (directive.type) {
        case 'd':
            if (!isInteger) FailInvalid();
            if (type == TVarType::vtUInt64)
                number_text::AppendUnsigned(text, arg.AsUInt64(), minDigits, 10);
            else
                number_text::AppendSigned(text, arg.AsInt64(), minDigits);
            return text;
        case 'u':
        case 'x': {
            // As an example, -1 under 'u' gives 4294967295 from a vtInteger but
            // 18446744073709551615 from a vtInt64.
            if (!isInteger) FailInvalid();
            // A negative integer shows its two's complement in its own width, as the machine holds it.
            const uint64_t value = type == TVarType::vtInteger ? static_cast<uint32_t>(arg.AsInt64())
                                   : type == TVarType::vtInt64 ? static_cast<uint64_t>(arg.AsInt64())
                                                               : arg.AsUInt64();
            number_text::AppendUnsigned(text, value, minDigits, directive.type == 'x' ? 16 : 10);
            return text;
        }
        case 'f':
        case 'n':
        case 'e':
        case 'g':
            // Integers are not converted to floating point here: "%f" with the argument 1 throws.
            if (type != TVarType::vtExtended) FailInvalid();
            break;
        default:
            FailInvalid();
    }
    const double value = arg.AsDouble();
    const char decimal = settings_.DecimalSeparator;
    if (directive.type == 'f') number_text::AppendFixed(text, value, floatPrecision(2), decimal, 0);
    if (directive.type == 'n')
        number_text::AppendFixed(text, value, floatPrecision(2), decimal, settings_.ThousandSeparator);
    if (directive.type == 'e') number_text::AppendScientific(text, value, floatPrecision(15), decimal);
    if (directive.type == 'g') number_text::AppendGeneral(text, value, floatPrecision(15), decimal);
    return text;
}

void Formatter::AppendJustified(const Directive& directive, std::string_view text, size_t length) {
    // Comparing before subtracting keeps the unsigned difference from wrapping when the text is
    // longer than the width; such text is written whole.
    const size_t padding = static_cast<size_t>(directive.width) > length ? directive.width - length : 0;
    if (!directive.leftJustify) out_.append(padding, ' ');
    out_ += text;
    if (directive.leftJustify) out_.append(padding, ' ');
}

}  // namespace

std::string Format(std::string_view pattern, std::span<const TVarRec> args, const TFormatSettings& settings) {
    return Formatter(pattern, args, settings).Run();
}

std::string Format(std::string_view pattern, std::initializer_list<TVarRec> args,
                   const TFormatSettings& settings) {
    return Format(pattern, std::span<const TVarRec>(args.begin(), args.size()), settings);
}

std::string Format(std::string_view pattern, std::span<const TVarRec> args) {
    return Format(pattern, args, DefaultFormatSettings());
}

std::string Format(std::string_view pattern, std::initializer_list<TVarRec> args) {
    return Format(pattern, std::span<const TVarRec>(args.begin(), args.size()), DefaultFormatSettings());
}
