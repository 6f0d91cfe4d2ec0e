/*
 * Checks case conversion of Latin and Cyrillic UTF-8 text and the trimming of blanks.
 */
#include <gtest/gtest.h>

#include "platform/text/AnsiText.h"

namespace {

TEST(AnsiLowerCase, LowersLatinAndCyrillicIncludingYo) {
    EXPECT_EQ(AnsiLowerCase("C:/Program Files/RARUDUZUZ.LOG"), "c:/program files/raruduzuz.log");
    // "Ё" lies outside the code point run from "А" to "Я", so a plain range shift would miss it.
    EXPECT_EQ(AnsiLowerCase("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"), "абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    EXPECT_EQ(AnsiLowerCase("ЇІЄҐЎЈЉЊЋЌЂЃЅЏ"), "їієґўјљњћќђѓѕџ");
    EXPECT_EQ(AnsiLowerCase("уже строчные 123 №"), "уже строчные 123 №");
}

TEST(AnsiUpperCase, IsTheInverseOnLetters) {
    EXPECT_EQ(AnsiUpperCase("ёлка abc"), "ЁЛКА ABC");
}

TEST(AnsiLowerCase, KeepsBytesThatAreNoUtf8) {
    // The literals are split because "\xFFB" would be read as one longer hex escape.
    EXPECT_EQ(AnsiLowerCase("A\xFF"
                            "B"),
              "a\xFF"
              "b");
}

TEST(Trim, RemovesControlCharactersAndBlanksAtBothEndsOnly) {
    // The line break between the words stays, as trimming stops at the first other character from
    // each end.
    EXPECT_EQ(Trim(" \t\r\n\x01Запись\r\nдва \x1F"), "Запись\r\nдва");
    EXPECT_EQ(Trim(" \r\n "), "");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim("Ё"), "Ё");  // bytes above 127 are no blanks
}

}  // namespace
