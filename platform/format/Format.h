#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/datetime/FormatSettings.h"

// One typed argument of Format. It refers to text arguments without copying them, so it must not
// outlive the argument it was made from (a braced argument list lives until the call returns).
class TVarRec {
public:
    enum class TVarType : uint8_t { vtInteger, vtInt64, vtUInt64, vtExtended, vtString, vtChar };

    TVarRec(int value) : type_(TVarType::vtInteger), int_(value) {}
    TVarRec(unsigned value) : type_(TVarType::vtInt64), int_(value) {}
    TVarRec(long value) : type_(TVarType::vtInt64), int_(value) {}
    TVarRec(long long value) : type_(TVarType::vtInt64), int_(value) {}
    TVarRec(unsigned long value) : type_(TVarType::vtUInt64), uint_(value) {}
    TVarRec(unsigned long long value) : type_(TVarType::vtUInt64), uint_(value) {}
    TVarRec(double value) : type_(TVarType::vtExtended), float_(value) {}
    TVarRec(long double value) : type_(TVarType::vtExtended), float_(static_cast<double>(value)) {}
    TVarRec(const char* value) : type_(TVarType::vtString), text_(value != nullptr ? value : "") {}
    TVarRec(const std::string& value) : type_(TVarType::vtString), text_(value) {}
    TVarRec(std::string_view value) : type_(TVarType::vtString), text_(value) {}
    TVarRec(char value) : type_(TVarType::vtChar), char_(value) {}

    TVarType Type() const { return type_; }
    int64_t AsInt64() const { return int_; }
    uint64_t AsUInt64() const { return uint_; }
    double AsDouble() const { return float_; }
    std::string_view AsText() const {
        return type_ == TVarType::vtChar ? std::string_view(&char_, 1) : text_;
    }

private:
    TVarType type_;
    union {
        int64_t int_;
        uint64_t uint_;
        double float_;
        char char_;
    };
    std::string_view text_;
};

// Formats args into pattern. Directives: %[index:][-][width][.precision]type with type d, u, x
// (integers, x in upper-case hex), e, f, g, n (floating point), s (texts and characters); "*" takes
// a width, precision or index from an integer argument; "%%" gives "%". Width and precision of %s
// count UTF-8 characters. Uses the process's regional settings for the decimal separator.
// Throws Exception "Format '<pattern>' invalid or incompatible with argument" or
// "No argument for format '<pattern>'".
std::string Format(std::string_view pattern, std::initializer_list<TVarRec> args);
std::string Format(std::string_view pattern, std::span<const TVarRec> args);

// The same under the given settings (decimal and thousand separators).
std::string Format(std::string_view pattern, std::initializer_list<TVarRec> args,
                   const TFormatSettings& settings);
std::string Format(std::string_view pattern, std::span<const TVarRec> args, const TFormatSettings& settings);
