/*
 * Escapes a mutex name byte by byte and, when the result is too long, swaps its tail for a hash of
 * the original name.
 */
#include "platform/mutex/detail/MutexNameEncoding.h"

#include <cstdint>

namespace detail {

namespace {

bool KeepsAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

}  // namespace

std::string EncodeMutexName(std::string_view name, std::size_t maxLength) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : name) {
        if (KeepsAsIs(c)) {
            encoded += static_cast<char>(c);
        } else {
            // "%" is escaped too, as %25, so an escape cannot be confused with literal text.
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    if (encoded.size() <= maxLength) return encoded;
    std::string hash(16, '0');
    std::uint64_t value = Fnv1a(name);
    for (int i = 15; i >= 0; --i, value >>= 4) hash[i] = kHex[value & 15];
    // Needs maxLength of at least 17: with 200, 183 characters stay, then "~" and 16 digits. Uncut
    // results hold no "~", so the two forms never collide.
    return encoded.substr(0, maxLength - 17) + "~" + hash;
}

}  // namespace detail
