// The rotation's reading of numbered file names (a log's name followed by decimal digits), on
// random log names and folder entries. Invariants:
//  1. An entry is accepted exactly when it is the log's name followed by one or more decimal
//     digits whose value is below the largest 64-bit number (so that one more still fits), and
//     the number read is that value.
//  2. Every name NumberedLogFileName gives, for any number a rotation can reach, is read back as
//     that number, with at least three digits.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "logger/detail/LogRotation.h"
#include "logger/detail/NumberedLogName.h"

namespace {

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

// The number the entry stands for by the rule of invariant 1, worked out digit by digit.
std::optional<std::int64_t> ExpectedNumber(std::string_view entry, std::string_view baseName) {
    if (entry.size() <= baseName.size() || entry.substr(0, baseName.size()) != baseName) return std::nullopt;
    std::int64_t value = 0;
    for (char c : entry.substr(baseName.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, c - '0', &value))
            return std::nullopt;
    }
    if (value == kLargest) return std::nullopt;
    return value;
}

// Invariant 1.
void CheckEntry(std::string_view entry, std::string_view baseName) {
    std::int64_t number = -1;
    const bool accepted = detail::ParseNumberedLogName(entry, baseName, number);
    const std::optional<std::int64_t> expected = ExpectedNumber(entry, baseName);
    FUZZ_CHECK(accepted == expected.has_value());
    if (accepted) FUZZ_CHECK(number == *expected);
}

// Invariant 2.
void CheckWrittenName(const std::string& folder, const std::string& baseName, std::int64_t number) {
    const std::string name = detail::NumberedLogFileName(folder + baseName, number);
    FUZZ_CHECK(name.starts_with(folder + baseName));
    const std::string entry = name.substr(folder.size());
    FUZZ_CHECK(entry.size() >= baseName.size() + 3);
    std::int64_t read = -1;
    FUZZ_CHECK(detail::ParseNumberedLogName(entry, baseName, read));
    FUZZ_CHECK(read == number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    std::string baseName = data.ConsumeRandomLengthString(32);
    std::erase(baseName, '/');
    // The numbers a rotation writes: 0 for the log, one more than an accepted number otherwise.
    const std::int64_t number = data.ConsumeIntegralInRange<std::int64_t>(0, kLargest - 1);
    // Most entries begin with the log's name, as those that the folder listing offers do.
    const bool withName = data.ConsumeBool();
    const std::string rest = data.ConsumeRemainingBytesAsString();
    CheckEntry(withName ? baseName + rest : rest, baseName);
    CheckWrittenName("/var/log/", baseName, number);
    return 0;
}
