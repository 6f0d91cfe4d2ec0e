#include "logger/detail/LogText.h"

#include "platform/text/Cp1251.h"
#include "platform/text/Utf8.h"

namespace detail {

namespace {

// The Windows-1251 byte of a two-byte UTF-8 letter А..я (U+0410..U+044F, which lie in one run at
// 0xC0..0xFF), or 0 for any other pair.
inline unsigned char RussianLetterByte(unsigned char lead, unsigned char next) {
    if (lead == 0xD0 && next >= 0x90 && next <= 0xBF) return static_cast<unsigned char>(next + 0x30);
    if (lead == 0xD1 && next >= 0x80 && next <= 0x8F) return static_cast<unsigned char>(next + 0x70);
    return 0;
}

// A character that the fast path leaves to the general conversion: its byte and its length in the text.
struct TOtherCharacter {
    char byte;
    std::size_t length;
};

// Kept out of line so that the loop below keeps its position in a register.
[[gnu::noinline]] TOtherCharacter OtherCharacter(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    const char32_t codePoint = utf8::Decode(text, end);
    const char byte = codePoint == utf8::kInvalid ? '?' : Utf8ToCp1251(text.substr(pos, end - pos))[0];
    return {byte, end - pos};
}

}  // namespace

void AppendCp1251(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.resize(start + text.size());  // never longer than the UTF-8 text
    char* to = out.data() + start;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t pos = 0; pos < size;) {
        const unsigned char lead = bytes[pos];
        if (lead < 0x80) {
            *to++ = static_cast<char>(lead);
            ++pos;
        } else if (const unsigned char letter =
                       pos + 1 < size ? RussianLetterByte(lead, bytes[pos + 1]) : 0) {
            *to++ = static_cast<char>(letter);
            pos += 2;
        } else {
            // Everything else, rare in a log, goes through the general conversion.
            const TOtherCharacter other = OtherCharacter(text, pos);
            *to++ = other.byte;
            pos += other.length;
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

}  // namespace detail
