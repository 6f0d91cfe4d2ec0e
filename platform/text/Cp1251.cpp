#include "platform/text/Cp1251.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/text/Utf8.h"

// Windows-1251 from a table of our own, the same on every system (neither MinGW nor every Linux has
// a converter for it). The one byte the code page leaves unassigned, 0x98, is "?" both ways; Windows'
// own converter would give U+0098 for it.

namespace {

constexpr char32_t kNone = 0;

// The code point of every byte 0x80..0xFF; bytes below 0x80 are ASCII.
// clang-format off
constexpr std::array<char32_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    kNone, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};
// clang-format on

// The pairs (code point, byte) of the upper half, sorted by code point for the way back.
class TReverseTable {
public:
    TReverseTable() {
        for (int index = 0; index < 128; ++index)
            if (kUpperHalf[index] != kNone)
                pairs_.emplace_back(kUpperHalf[index], static_cast<char>(0x80 + index));
        std::sort(pairs_.begin(), pairs_.end());
    }

    // The byte of a code point, or "?" when the code page has none.
    char ToByte(char32_t codePoint) const {
        if (codePoint < 0x80) return static_cast<char>(codePoint);
        const auto found = std::lower_bound(pairs_.begin(), pairs_.end(), std::make_pair(codePoint, '\0'),
                                            [](const auto& a, const auto& b) { return a.first < b.first; });
        return found != pairs_.end() && found->first == codePoint ? found->second : '?';
    }

private:
    std::vector<std::pair<char32_t, char>> pairs_;
};

const TReverseTable& ReverseTable() {
    static const TReverseTable table;
    return table;
}

char32_t ToCodePoint(unsigned char byte) {
    return byte < 0x80 ? byte : kUpperHalf[byte - 0x80];
}

}  // namespace

std::string Utf8ToCp1251(std::string_view text) {
    const TReverseTable& table = ReverseTable();
    std::string result;
    result.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const char32_t codePoint = utf8::Decode(text, pos);
        result += codePoint == utf8::kInvalid ? '?' : table.ToByte(codePoint);
    }
    return result;
}

std::string Cp1251ToUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size() * 2);
    for (char byte : text) {
        const char32_t codePoint = ToCodePoint(static_cast<unsigned char>(byte));
        if (codePoint == kNone && byte != '\0')
            result += '?';
        else
            utf8::Append(result, codePoint);
    }
    return result;
}
