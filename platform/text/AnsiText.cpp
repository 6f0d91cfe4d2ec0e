/*
 * Changes letter case and trims blanks in UTF-8 text, independent of the locale. Case changes
 * decode each code point, map it by fixed ranges and encode it again; trimming works on single
 * bytes.
 */
#include "platform/text/AnsiText.h"

#include "platform/text/Utf8.h"

namespace {

// Upper/lower pairs of the letters of the Windows-1251 repertoire.
char32_t ToLower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c >= 0x0410 && c <= 0x042F) return c + 0x20;  // А..Я
    // These capitals lie 0x50 below their small letters, not 0x20: U+0401 becomes U+0451.
    if (c >= 0x0400 && c <= 0x040F) return c + 0x50;  // Ѐ..Џ, Ё included
    if (c == 0x0490) return 0x0491;                   // Ґ
    return c;
}

// Reverses ToLower range by range, so the two must change together; other letters, such as é, pass
// through unchanged.
char32_t ToUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c >= 0x0430 && c <= 0x044F) return c - 0x20;
    if (c >= 0x0450 && c <= 0x045F) return c - 0x50;
    if (c == 0x0491) return 0x0490;
    return c;
}

template <typename Mapping>
std::string MapLetters(std::string_view text, Mapping mapping) {
    std::string result;
    result.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        // Decode advances pos, so the start is kept to copy invalid bytes through.
        const size_t start = pos;
        const char32_t c = utf8::Decode(text, pos);
        if (c == utf8::kInvalid)
            result += text.substr(start, pos - start);  // bytes that are no UTF-8 stay as they are
        else
            utf8::Append(result, mapping(c));
    }
    return result;
}

bool IsTrimmed(char c) {
    // Where char is signed, bytes from 0x80 up would be negative without the cast and count as
    // blanks, cutting into Cyrillic letters.
    return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

std::string AnsiLowerCase(std::string_view text) {
    return MapLetters(text, ToLower);
}

std::string AnsiUpperCase(std::string_view text) {
    return MapLetters(text, ToUpper);
}

std::string TrimLeft(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && IsTrimmed(text[start])) ++start;
    return std::string(text.substr(start));
}

std::string TrimRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && IsTrimmed(text[end - 1])) --end;
    return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text) {
    return TrimLeft(TrimRight(text));
}
