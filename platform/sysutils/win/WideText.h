#pragma once

#include <string>
#include <string_view>

// The program's texts are UTF-8; the Windows calls take UTF-16. These convert at the call, and only
// there. Bytes that are no valid UTF-8, and unpaired surrogates, become U+FFFD.

// UTF-8 to UTF-16.
std::wstring Utf8ToWide(std::string_view text);

// UTF-16 to UTF-8.
std::string WideToUtf8(std::wstring_view text);
