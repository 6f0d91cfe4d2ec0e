#pragma once

#include <string>
#include <string_view>

// Case changes of ASCII letters only, for names of the program's own (directives, SQL names, class
// names, settings keys): every other byte, each byte of a UTF-8 sequence included, stays as it is,
// whatever the locale. Thread-safe.

constexpr char AsciiLower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpper(char c) noexcept {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

// True when a and b differ at most in the case of ASCII letters.
bool AsciiEqualsNoCase(std::string_view a, std::string_view b) noexcept;
// True when text begins with prefix, ASCII letters compared without regard to case.
bool AsciiStartsWithNoCase(std::string_view text, std::string_view prefix) noexcept;
// Orders byte-wise (unsigned) after lower-casing ASCII letters: a map key order without regard to case.
bool AsciiLessNoCase(std::string_view a, std::string_view b) noexcept;
