#include <gtest/gtest.h>

#include "platform/text/AsciiCase.h"

namespace {

TEST(AsciiCase, ChangesAsciiLettersOnlyAndKeepsUtf8Bytes) {
    // Bytes around the letter ranges ('@', '[', '`', '{') and the bytes of "Ё"/"ё" must stay.
    EXPECT_EQ(AsciiLower("@AZ[`az{ Ёё 09"), "@az[`az{ Ёё 09");
    EXPECT_EQ(AsciiUpper("@AZ[`az{ Ёё 09"), "@AZ[`AZ{ Ёё 09");
    EXPECT_EQ(AsciiLower('Q'), 'q');
    EXPECT_EQ(AsciiUpper('\xD0'), '\xD0');
}

TEST(AsciiCase, ComparesWithoutRegardToAsciiCase) {
    struct TCase {
        const char* a;
        const char* b;
        bool equal;
        bool less;  // a orders before b
    };
    const TCase cases[] = {
        {"Fuel_Id", "FUEL_ID", true, false},
        {"", "", true, false},
        {"abc", "ABCD", false, true},
        {"Ё", "ё", false, true},     // a Cyrillic letter is no ASCII letter: its bytes differ
        {"[", "A", false, true},     // folded down: '[' (between 'Z' and 'a') orders before every letter
        {"z", "\xD0", false, true},  // bytes above 127 order after ASCII
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(AsciiEqualsNoCase(c.a, c.b), c.equal);
        EXPECT_EQ(AsciiLessNoCase(c.a, c.b), c.less);
    }
    EXPECT_TRUE(AsciiStartsWithNoCase("AM/PM tail", "am/pm"));
    EXPECT_FALSE(AsciiStartsWithNoCase("am", "am/pm"));
}

}  // namespace
