// UTF-8 to Windows-1251 and back, on arbitrary bytes. Invariants:
//  1. Utf8ToCp1251 gives one byte per character, and one "?" per byte that is no valid UTF-8.
//     A byte other than "?" stands for exactly the character it replaced; a "?" stands for a "?",
//     for invalid UTF-8 or for a character that no byte of the code page holds.
//  2. The log's own conversion (AppendCp1251) gives the same bytes as Utf8ToCp1251.
//  3. Cp1251ToUtf8 of any bytes is valid UTF-8 with one character per byte, and converts back to
//     the same bytes, except the code page's one unassigned byte, which becomes "?".
//  4. Text made only of characters of the code page survives the round trip unchanged.
#include <array>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "logger/detail/LogText.h"
#include "platform/text/Cp1251.h"
#include "platform/text/Utf8.h"

namespace {

constexpr unsigned char kUnassigned = 0x98;

// The UTF-8 form of every byte of the code page, as the way back gives it.
const std::array<std::string, 256>& ByteCharacters() {
    static const std::array<std::string, 256> characters = [] {
        std::array<std::string, 256> table;
        for (int byte = 0; byte < 256; ++byte)
            table[byte] = Cp1251ToUtf8(std::string(1, static_cast<char>(byte)));
        return table;
    }();
    return characters;
}

bool InCodePage(std::string_view character) {
    for (int byte = 0; byte < 256; ++byte)
        if (byte != kUnassigned && ByteCharacters()[byte] == character) return true;
    return false;
}

// Invariants 1 and 2.
void CheckToCp1251(std::string_view text) {
    const std::string bytes = Utf8ToCp1251(text);
    std::string fast;
    detail::AppendCp1251(fast, text);
    FUZZ_CHECK(fast == bytes);

    std::size_t index = 0;
    for (std::size_t pos = 0; pos < text.size(); ++index) {
        const std::size_t start = pos;
        const bool valid = utf8::Decode(text, pos) != utf8::kInvalid;
        FUZZ_CHECK(pos > start);
        FUZZ_CHECK(index < bytes.size());
        const std::string_view character = text.substr(start, pos - start);
        const unsigned char byte = static_cast<unsigned char>(bytes[index]);
        if (!valid) {
            FUZZ_CHECK(byte == '?' && pos == start + 1);
        } else if (byte != '?') {
            FUZZ_CHECK(ByteCharacters()[byte] == character);
        } else {
            FUZZ_CHECK(character == "?" || !InCodePage(character));
        }
    }
    FUZZ_CHECK(index == bytes.size());
}

// Invariants 3 and 4: the input read as Windows-1251 bytes.
void CheckFromCp1251(std::string_view bytes) {
    const std::string text = Cp1251ToUtf8(bytes);
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < text.size(); ++characters)
        FUZZ_CHECK(utf8::Decode(text, pos) != utf8::kInvalid);
    FUZZ_CHECK(characters == bytes.size());

    std::string expected(bytes);
    for (char& c : expected)
        if (static_cast<unsigned char>(c) == kUnassigned) c = '?';
    FUZZ_CHECK(Utf8ToCp1251(text) == expected);
    const std::string inCodePage = Cp1251ToUtf8(expected);
    FUZZ_CHECK(Cp1251ToUtf8(Utf8ToCp1251(inCodePage)) == inCodePage);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckToCp1251(input);
    CheckFromCp1251(input);
    return 0;
}
