/*
 * Runs Format over two tables: patterns with the exact text they must give, and patterns that must
 * raise an Exception with an exact message. The first table passes its own separators, so the
 * tests show that these come from the settings; the second leaves the settings out. Two single
 * tests add what a table cannot show well, such as a braced list written straight into the call.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/format/Format.h"
#include "platform/sysutils/Exception.h"

namespace {

// Both separators can be seen in the results: 1234567.891 under "%n" becomes "1 234 567,89", while
// default settings write 0.5 with a point.
TFormatSettings CommaSettings() {
    TFormatSettings settings;
    settings.DecimalSeparator = ',';
    settings.ThousandSeparator = ' ';
    return settings;
}

struct Case {
    const char* pattern;
    std::vector<TVarRec> args;
    const char* expected;
};

class FormatCases : public ::testing::TestWithParam<Case> {};

TEST_P(FormatCases, WritesTheExpectedText) {
    const Case& c = GetParam();
    // The suite has no name generator, so the pattern is added to the message to tell which row
    // failed.
    EXPECT_EQ(Format(c.pattern, std::span<const TVarRec>(c.args), CommaSettings()), c.expected) << c.pattern;
}

// Texts referred to by the cases live as long as the table.
const std::string kCyrillic = "Запись";

// Some rows carry rules that are easy to break. Precision pads digits without counting the sign,
// so -12 under "%.4d" is "-0012", and under "%e" it counts all significant digits, so "%.3e" gives
// "-1,23E+004". An index also moves the place from which later directives go on: "%1:s %0:s %s"
// takes b, a, then b again. Widths count characters, not bytes: six Cyrillic letters under "%8s"
// get two spaces. A 32-bit -1 under "%x" gives eight digits, a 64-bit one sixteen.
INSTANTIATE_TEST_SUITE_P(
    Directives, FormatCases,
    ::testing::Values(Case{"%d из %d", {3, 10}, "3 из 10"}, Case{"100%%", {}, "100%"},
                      Case{"%d", {-42}, "-42"}, Case{"%5d|%-5d|", {42, 42}, "   42|42   |"},
                      Case{"%.4d", {-12}, "-0012"}, Case{"%d", {int64_t{1} << 40}, "1099511627776"},
                      Case{"%d", {INT64_MIN}, "-9223372036854775808"}, Case{"%u", {-1}, "4294967295"},
                      Case{"%u", {UINT64_MAX}, "18446744073709551615"}, Case{"%x|%.4x", {255, 10}, "FF|000A"},
                      Case{"%x", {-1}, "FFFFFFFF"},
                      Case{"%x|%u", {int64_t{-1}, int64_t{-2}}, "FFFFFFFFFFFFFFFF|18446744073709551614"},
                      Case{"%.2f", {12.3}, "12,30"}, Case{"%f", {2.0}, "2,00"}, Case{"%.0f", {2.5}, "2"},
                      Case{"%.2f", {-0.001}, "0,00"}, Case{"%8.3f|", {-1.5}, "  -1,500|"},
                      Case{"%n", {1234567.891}, "1 234 567,89"}, Case{"%e", {1.5}, "1,50000000000000E+000"},
                      Case{"%.3e", {-12345.0}, "-1,23E+004"}, Case{"%g|%g", {0.25, 1e20}, "0,25|1E20"},
                      Case{"%s", {kCyrillic}, "Запись"}, Case{"[%8s]", {kCyrillic}, "[  Запись]"},
                      Case{"[%-8s]", {kCyrillic}, "[Запись  ]"}, Case{"%.3s", {kCyrillic}, "Зап"},
                      Case{"%s%s", {'a', "bc"}, "abc"}, Case{"%*d|%-*d|", {4, 7, 3, 8}, "   7|8  |"},
                      Case{"%.*f", {1, 2.25}, "2,2"}, Case{"%1:s %0:s %s", {"a", "b", "c"}, "b a b"},
                      Case{"%0:s=%0:s", {"x"}, "x=x"}, Case{"%S %D", {"t", 5}, "t 5"},
                      Case{"%f", {1.0 / 0.0}, "INF"}));

// The message is compared as a whole, including the pattern quoted in it.
struct FailureCase {
    const char* pattern;
    std::vector<TVarRec> args;
    const char* message;
};

class FormatFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FormatFailures, RaisesTheExpectedMessage) {
    const FailureCase& c = GetParam();
    try {
        Format(c.pattern, std::span<const TVarRec>(c.args));
        // FAIL records the failure and leaves the test, so a row that raises nothing cannot pass
        // unnoticed.
        FAIL() << "no exception for " << c.pattern;
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), std::string(c.message)) << c.pattern;
    }
}

// Two messages are told apart: arguments that run out, and everything else, be it a wrong type, an
// unknown letter, a pattern that ends after its percent sign or a width too large to accept. Both
// quote the whole pattern, not just the directive that failed. Integers are not turned into
// floating point: 3 under "%.2f" is an error. In "%*d" the text "a" fails because it stands where
// the width is read.
INSTANTIATE_TEST_SUITE_P(
    BadPatternsAndArguments, FormatFailures,
    ::testing::Values(FailureCase{"%d", {"text"}, "Format '%d' invalid or incompatible with argument"},
                      FailureCase{"%s", {5}, "Format '%s' invalid or incompatible with argument"},
                      FailureCase{"%.2f", {3}, "Format '%.2f' invalid or incompatible with argument"},
                      FailureCase{"%x", {1.5}, "Format '%x' invalid or incompatible with argument"},
                      FailureCase{"%d %d", {1}, "No argument for format '%d %d'"},
                      FailureCase{"%3:s", {"a"}, "No argument for format '%3:s'"},
                      FailureCase{"%*d", {"a", 1}, "Format '%*d' invalid or incompatible with argument"},
                      FailureCase{"50%", {}, "Format '50%' invalid or incompatible with argument"},
                      FailureCase{"%k", {1}, "Format '%k' invalid or incompatible with argument"},
                      FailureCase{
                          "%99999999d", {1}, "Format '%99999999d' invalid or incompatible with argument"}));

TEST(Format, BracedListsOfMixedArgumentsCompile) {
    const std::string name = "ОАО";
    // An unsigned long has 32 bits on Windows and 64 on Linux, so it does not match the same
    // fixed-width type everywhere and must still convert without a cast.
    const unsigned long size = 7;
    EXPECT_EQ(Format("%s: %d, %d, %.1f, %s", {name, size, 'x' == 'x' ? 1 : 0, 0.5, std::string("t")},
                     TFormatSettings()),
              "ОАО: 7, 1, 0.5, t");
}

// The count is checked one way only: "%d %d" with one argument raises, a surplus is ignored.
TEST(Format, UnusedArgumentsAreNoError) {
    EXPECT_EQ(Format("%d", {1, 2, 3}), "1");
}

}  // namespace
