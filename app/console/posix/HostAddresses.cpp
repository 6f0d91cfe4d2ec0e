/*
 * Resolves a host name to a sorted list of its numeric addresses without repeats, so that two
 * lists can be compared directly; a name that does not resolve gives an empty list.
 */
#include "app/console/HostAddresses.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>

namespace {

struct TAddressListDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using TAddressList = std::unique_ptr<addrinfo, TAddressListDeleter>;

// "[::1]" becomes "::1", the form getaddrinfo takes.
std::string WithoutBrackets(const std::string& host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
    return host;
}

}  // namespace

std::vector<std::string> HostAddresses(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // With the socket type left open, getaddrinfo may return each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(WithoutBrackets(host).c_str(), nullptr, &hints, &found) != 0) return {};
    const TAddressList list(found);
    std::vector<std::string> addresses;
    for (const addrinfo* entry = list.get(); entry != nullptr; entry = entry->ai_next) {
        char text[NI_MAXHOST];
        if (getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) ==
            0)
            addresses.emplace_back(text);
    }
    // std::unique drops only neighbouring repeats, so the sort must come first.
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    return addresses;
}
