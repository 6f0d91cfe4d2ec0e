#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/mutex/NamedMutex.h"

namespace {

constexpr std::string_view kGlobalPrefix = "Global\\";
constexpr std::size_t kMaxEncoded = 200;  // leaves room for the prefix within NAME_MAX (255)

bool KeepsAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Every byte outside [A-Za-z0-9._-] becomes %XX, so the result holds no "/" and distinct names stay
// distinct; a result too long for the system is cut and completed by a hash of the whole name.
std::string Encode(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : name) {
        if (KeepsAsIs(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    if (encoded.size() <= kMaxEncoded) return encoded;
    std::string hash(16, '0');
    std::uint64_t value = Fnv1a(name);
    for (int i = 15; i >= 0; --i, value >>= 4) hash[i] = kHex[value & 15];
    return encoded.substr(0, kMaxEncoded - 17) + "~" + hash;
}

}  // namespace

std::string NamedMutexObjectName(std::string_view mutexName) {
    // Machine-wide names are shared by all users; the others are kept apart per user, as a logon
    // session's names are.
    if (mutexName.substr(0, kGlobalPrefix.size()) == kGlobalPrefix) {
        return "/raruduz-mutex.g." + Encode(mutexName.substr(kGlobalPrefix.size()));
    }
    return "/raruduz-mutex.u" + std::to_string(getuid()) + "." + Encode(mutexName);
}
