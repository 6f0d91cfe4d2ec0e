/*
 * Converts between UTF-8 and UTF-16 one code point at a time. The utf8 helpers handle the byte
 * side, while surrogate pairs are split and joined here.
 */
#include "platform/sysutils/win/WideText.h"

#include "platform/text/Utf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::wstring Utf8ToWide(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        // Decode moves pos past what it read, which is why the loop header has no increment.
        char32_t c = utf8::Decode(text, pos);
        if (c == utf8::kInvalid) c = kReplacement;
        if (c < 0x10000) {
            wide += static_cast<wchar_t>(c);
        } else {
            // U+1F600 leaves 0xF600: the upper bits 0x3D give 0xD83D, the low ten bits 0x200 give
            // 0xDE00.
            c -= 0x10000;
            wide += static_cast<wchar_t>(0xD800 + (c >> 10));
            wide += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return wide;
}

std::string WideToUtf8(std::wstring_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // A high surrogate at the very end has no partner and falls through to the replacement
        // branch.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            utf8::Append(result, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            utf8::Append(result, kReplacement);
        } else {
            utf8::Append(result, static_cast<char32_t>(c));
        }
    }
    return result;
}
