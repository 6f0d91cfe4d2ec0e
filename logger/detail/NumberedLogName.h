#pragma once

#include <cstdint>
#include <string_view>

namespace detail {

// The number of a folder entry that is a numbered file of a log: `entry` is `baseName` (the log's
// name without its folder) followed by plain decimal digits whose value leaves room for one more,
// so that a rotation can still move the file up. False for every other entry.
bool ParseNumberedLogName(std::string_view entry, std::string_view baseName, std::int64_t& number);

}  // namespace detail
