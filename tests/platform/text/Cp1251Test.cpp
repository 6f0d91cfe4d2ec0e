/*
 * Checks the Windows-1251 conversion in both directions against byte strings written out by hand,
 * then as a round trip over the assigned bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/Cp1251.h"

namespace {

TEST(Cp1251, CyrillicAndSymbolsMapToTheirBytes) {
    // The expected literal is split before the 5 because a hex escape takes all hex digits that
    // follow, so "\xB95" would be one escape.
    EXPECT_EQ(Utf8ToCp1251("Запись добавлена: №5 Ёё"),
              "\xC7\xE0\xEF\xE8\xF1\xFC \xE4\xEE\xE1\xE0\xE2\xEB\xE5\xED\xE0: \xB9"
              "5 \xA8\xB8");
    EXPECT_EQ(Utf8ToCp1251("€ «»"), "\x88 \xAB\xBB");
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1251("a漢b😀c"), "a?b?c");
    EXPECT_EQ(Utf8ToCp1251("é"), "?");
}

TEST(Cp1251, BrokenUtf8BecomesQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1251("a\xD0"), "a?");            // cut in the middle of a character
    EXPECT_EQ(Utf8ToCp1251("\xC0\xAF"), "??");         // overlong form of "/"
    EXPECT_EQ(Utf8ToCp1251("\xED\xA0\x80x"), "???x");  // a surrogate
}

TEST(Cp1251, EveryAssignedByteSurvivesTheRoundTrip) {
    std::string all;
    // Zero has its own check below, and 0x98 comes back as "?".
    for (int byte = 1; byte <= 0xFF; ++byte)
        if (byte != 0x98) all += static_cast<char>(byte);
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

TEST(Cp1251, BytesTurnIntoUtf8) {
    EXPECT_EQ(Cp1251ToUtf8("\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0"), "Программа");
    EXPECT_EQ(Cp1251ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(Cp1251ToUtf8("\x98"), "?");
}

}  // namespace
