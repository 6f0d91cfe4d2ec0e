#pragma once

#include <string>
#include <string_view>

namespace detail {

// Appends the Windows-1251 bytes of UTF-8 text to out: the same bytes as Utf8ToCp1251, without its
// per-character table search for the letters a Russian log consists of. Thread-safe.
void AppendCp1251(std::string& out, std::string_view text);

}  // namespace detail
