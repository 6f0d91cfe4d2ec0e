#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Small UTF-8 helpers shared by the text conversions.
namespace utf8 {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the character at pos and advances pos past it; kInvalid (advancing one byte) for a byte
// sequence that is no valid UTF-8 (overlong forms and surrogates included).
char32_t Decode(std::string_view text, size_t& pos);

// Appends the UTF-8 form of a code point.
void Append(std::string& out, char32_t codePoint);

}  // namespace utf8
