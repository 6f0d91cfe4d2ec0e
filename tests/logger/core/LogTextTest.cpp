#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logger/detail/LogText.h"
#include "platform/text/Cp1251.h"

namespace {

// Every UTF-8 text of a line goes to the file as the general conversion would write it.
TEST(AppendCp1251, GivesTheBytesOfTheGeneralConversion) {
    std::string alphabet;
    for (char32_t c = 0x400; c <= 0x45F; ++c) {  // the whole Cyrillic block, А..я and its edges
        alphabet += static_cast<char>(0xC0 | (c >> 6));
        alphabet += static_cast<char>(0x80 | (c & 0x3F));
    }
    const std::vector<std::string> texts = {
        "",
        "plain ASCII \t\x01\x7F",
        "Запущена процедура коррекции БД",
        alphabet,
        "Ёлка ёж № €",
        "日本 😀 a",
        "\xD0",  // a lead byte at the very end
        "\xD0"
        "A\xD1",                  // lead bytes followed by no continuation
        "\x90\xBF\x80",           // continuation bytes alone
        "\xC0\x80 \xE0\x80\x80",  // overlong forms
        "\xED\xA0\x80",           // a surrogate
        "\xE0\x41\xD0\x90",       // a broken three-byte form before a letter
        "\xF4\x90\x80\x80",       // beyond U+10FFFF
    };
    for (const std::string& text : texts) {
        std::string out = "prefix";
        detail::AppendCp1251(out, text);
        EXPECT_EQ(out, "prefix" + Utf8ToCp1251(text)) << text;
    }
}

}  // namespace
