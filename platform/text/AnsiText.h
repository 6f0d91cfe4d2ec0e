#pragma once

#include <string>
#include <string_view>

// Lower-cases UTF-8 text as the system lower-cases ANSI text: Latin and Cyrillic letters (Ё to ё
// included); other characters stay as they are.
std::string AnsiLowerCase(std::string_view text);

// Upper-cases UTF-8 text the same way.
std::string AnsiUpperCase(std::string_view text);

// Removes every character whose code is 32 or less (blanks, tabs, line breaks, control characters)
// from both ends; TrimLeft and TrimRight from one end.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
