#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "platform/text/Cp1251.h"

// Our own Windows-1251 table against the C library's converter, byte by byte: they agree on every
// byte but 0x98, which the converter refuses and the table turns into "?" both ways (Windows itself
// would give U+0098, which the program never writes).

namespace {

// One conversion by iconv; nullopt when it refuses the input.
std::optional<std::string> Iconv(const char* to, const char* from, const std::string& input) {
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in = input;
    char output[16] = {};
    char* inPointer = in.data();
    char* outPointer = output;
    size_t inLeft = in.size(), outLeft = sizeof output;
    const size_t result = iconv(handle, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(handle);
    if (result == static_cast<size_t>(-1)) return std::nullopt;
    return std::string(output, sizeof output - outLeft);
}

TEST(Cp1251Table, AgreesWithIconvOnEveryByteButTheUnassignedOne) {
    ASSERT_TRUE(Iconv("UTF-8", "CP1251", "a")) << "the C library has no Windows-1251 converter";
    for (int value = 0; value <= 0xFF; ++value) {
        const std::string byte(1, static_cast<char>(value));
        const std::optional<std::string> utf8 = Iconv("UTF-8", "CP1251", byte);
        if (value == 0x98) {
            EXPECT_FALSE(utf8) << "iconv now assigns 0x98";
            EXPECT_EQ(Cp1251ToUtf8(byte), "?");
            EXPECT_EQ(Utf8ToCp1251("\u0098"), "?");
            continue;
        }
        ASSERT_TRUE(utf8) << "byte " << value;
        EXPECT_EQ(Cp1251ToUtf8(byte), *utf8) << "byte " << value;
        EXPECT_EQ(Utf8ToCp1251(*utf8), byte) << "byte " << value;
        EXPECT_EQ(Iconv("CP1251", "UTF-8", *utf8), byte) << "byte " << value;
    }
}

}  // namespace
