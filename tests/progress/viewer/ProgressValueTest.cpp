// Conversions of the values of ChangeStringParams between text, integer and Boolean.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>

#include "progress/ProgressViewer.h"

namespace {

// One text with the results expected of both conversions; nullopt means that the conversion must
// throw. The name becomes part of the test's name, so it must be unique and hold no blanks or
// signs.
struct TextCase {
    const char* name;
    const char* text;
    std::optional<std::int64_t> integer;  // nullopt: no integer
    std::optional<bool> boolean;          // nullopt: no Boolean
};

// GoogleTest finds this by the type's namespace and prints the case with it. The quotes make
// leading and trailing blanks visible.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ProgressValueText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ProgressValueText, ConvertsOrRefuses) {
    const TextCase& c = GetParam();
    const TProgressValue value(c.text);
    // The text comes back untouched, with its blanks, even if both conversions refuse it.
    EXPECT_EQ(value.AsText(), c.text);
    if (c.integer) {
        EXPECT_EQ(value.AsInteger(), *c.integer);
    } else {
        EXPECT_THROW(value.AsInteger(), Exception);
    }
    if (c.boolean) {
        EXPECT_EQ(value.AsBoolean(), *c.boolean);
    } else {
        EXPECT_THROW(value.AsBoolean(), Exception);
    }
}

// The limits are accepted, and the text one above kMax must be refused instead of wrapping round.
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
// Converts to either optional, so one name serves both columns.
constexpr std::nullopt_t kNone = std::nullopt;

// A text that is an integer is also a Boolean, true unless it is zero: "42" gives true and "-0"
// false. The reverse does not hold, as " TRUE " is no integer.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProgressValueText,
    ::testing::Values(TextCase{"Plain", "42", 42, true}, TextCase{"PlusAndBlanks", " \t+7\r\n", 7, true},
                      TextCase{"MinusZero", "-0", 0, false},
                      TextCase{"Largest", "9223372036854775807", kMax, true},
                      TextCase{"Smallest", "-9223372036854775808", kMin, true},
                      TextCase{"TooLarge", "9223372036854775808", kNone, kNone},
                      // One sign only: the "-" after the "+" used to be read as the number's own.
                      TextCase{"PlusMinus", "+-5", kNone, kNone}, TextCase{"PlusPlus", "++5", kNone, kNone},
                      TextCase{"SignAlone", "+", kNone, kNone}, TextCase{"Empty", "", kNone, kNone},
                      TextCase{"InnerBlank", "1 2", kNone, kNone}, TextCase{"Hex", "0x10", kNone, kNone},
                      TextCase{"TrueInCapitals", " TRUE ", kNone, true},
                      TextCase{"FalseCapitalised", "False", kNone, false},
                      TextCase{"OtherWord", "yes", kNone, kNone}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(ProgressValue, IntegersAndBooleansConvertBothWays) {
    EXPECT_EQ(TProgressValue(std::int64_t{-12}).AsText(), "-12");
    EXPECT_EQ(TProgressValue(TProgressValue(std::int64_t{-12}).AsText()).AsInteger(), -12);
    EXPECT_FALSE(TProgressValue(0).AsBoolean());
    EXPECT_EQ(TProgressValue(true).AsText(), "True");
    EXPECT_EQ(TProgressValue(true).AsInteger(), 1);
    // Goes through the text "False", which must be read as a word and not count as true for being
    // non-empty.
    EXPECT_FALSE(TProgressValue(TProgressValue(false).AsText()).AsBoolean());
}

}  // namespace
