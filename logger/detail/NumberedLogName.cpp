/*
 * Recognises the numbered files of a log by name alone and extracts their number, leaving the
 * output untouched on refusal.
 */
#include "logger/detail/NumberedLogName.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace detail {

bool ParseNumberedLogName(std::string_view entry, std::string_view baseName, std::int64_t& number) {
    if (entry.size() <= baseName.size() || !entry.starts_with(baseName)) return false;
    const std::string_view digits = entry.substr(baseName.size());
    // Needed before from_chars, which would accept a minus sign: "-5" is refused here.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The largest 64-bit value is refused because rotation adds one to it.
    if (error != std::errc() || end != digits.data() + digits.size() ||
        value == std::numeric_limits<std::int64_t>::max())
        return false;
    number = value;
    return true;
}

}  // namespace detail
