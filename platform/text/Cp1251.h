#pragma once

#include <string>
#include <string_view>

// Windows-1251 from one table of our own, the same on Linux and on Windows, byte for byte.

// UTF-8 text to Windows-1251 bytes; characters that the code page cannot hold (U+0098 included), and
// bytes that are no valid UTF-8, become "?". Thread-safe.
std::string Utf8ToCp1251(std::string_view text);

// Windows-1251 bytes to UTF-8; the one byte the code page leaves unassigned (0x98) becomes "?".
// Thread-safe.
std::string Cp1251ToUtf8(std::string_view text);
