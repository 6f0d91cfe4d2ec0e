#include "logger/LogText.h"

#include "platform/text/Cp1251.h"
#include "platform/text/Utf8.h"

namespace {

// The Windows-1251 byte of a two-byte UTF-8 letter А..я (U+0410..U+044F, which lie in one run at
// 0xC0..0xFF), or 0 for any other pair.
unsigned char RussianLetterByte(unsigned char lead, unsigned char next) {
    if (lead == 0xD0 && next >= 0x90 && next <= 0xBF) return static_cast<unsigned char>(next + 0x30);
    if (lead == 0xD1 && next >= 0x80 && next <= 0x8F) return static_cast<unsigned char>(next + 0x70);
    return 0;
}

}  // namespace

void AppendCp1251(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.resize(start + text.size());  // never longer than the UTF-8 text
    char* to = out.data() + start;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x80) {
            *to++ = static_cast<char>(lead);
            ++pos;
            continue;
        }
        if (pos + 1 < text.size()) {
            if (const unsigned char letter =
                    RussianLetterByte(lead, static_cast<unsigned char>(text[pos + 1]))) {
                *to++ = static_cast<char>(letter);
                pos += 2;
                continue;
            }
        }
        // Everything else, rare in a log, goes through the general conversion one character at a time.
        std::size_t next = pos;
        const char32_t codePoint = utf8::Decode(text, next);
        *to++ = codePoint == utf8::kInvalid ? '?' : Utf8ToCp1251(text.substr(pos, next - pos))[0];
        pos = next;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}
