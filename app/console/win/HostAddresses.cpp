/*
 * Resolves a host name or a literal address to numeric address texts, sorted and without
 * duplicates. HostAddresses starts Winsock if needed, strips the brackets and asks the system
 * resolver for both address families. A failed start or lookup gives an empty list and no reason
 * for it.
 */
#include "app/console/HostAddresses.h"

#include <algorithm>
#include <memory>

#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

// Winsock is started once, for the life of the process.
bool WinsockStarted() {
    // The first result is kept, failure included: a failed start is not tried again.
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

struct TAddressListDeleter {
    void operator()(ADDRINFOW* list) const { FreeAddrInfoW(list); }
};
using TAddressList = std::unique_ptr<ADDRINFOW, TAddressListDeleter>;

std::string WithoutBrackets(const std::string& host) {
    // "[::1]" becomes "::1". The size check also keeps front() and back() off an empty string.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
    return host;
}

}  // namespace

std::vector<std::string> HostAddresses(const std::string& host) {
    if (!WinsockStarted()) return {};
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps the resolver from listing an address once per type.
    hints.ai_socktype = SOCK_STREAM;
    ADDRINFOW* found = nullptr;
    if (GetAddrInfoW(Utf8ToWide(WithoutBrackets(host)).c_str(), nullptr, &hints, &found) != 0) return {};
    const TAddressList list(found);
    std::vector<std::string> addresses;
    for (const ADDRINFOW* entry = list.get(); entry != nullptr; entry = entry->ai_next) {
        wchar_t text[NI_MAXHOST];
        if (GetNameInfoW(entry->ai_addr, static_cast<socklen_t>(entry->ai_addrlen), text, NI_MAXHOST, nullptr,
                         0, NI_NUMERICHOST) == 0)
            addresses.push_back(WideToUtf8(text));
    }
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    return addresses;
}
