#include "platform/db/detail/ServerProbe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

#include "platform/files/posix/UniqueFd.h"

namespace detail {

namespace {

using TClock = std::chrono::steady_clock;

// Owns the list getaddrinfo returns.
class TAddressList {
public:
    TAddressList(const TServerAddress& server) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        if (::getaddrinfo(server.host.c_str(), server.port.c_str(), &hints, &list_) != 0) list_ = nullptr;
    }
    ~TAddressList() {
        if (list_) ::freeaddrinfo(list_);
    }
    TAddressList(const TAddressList&) = delete;
    TAddressList& operator=(const TAddressList&) = delete;
    const addrinfo* First() const noexcept { return list_; }

private:
    addrinfo* list_ = nullptr;
};

enum class TAnswer { Connected, Refused, Silent };

// What a connect to an open socket ended with.
TAnswer ConnectOutcome(int socket) {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return TAnswer::Refused;
    return error == 0 ? TAnswer::Connected : TAnswer::Refused;
}

// One non-blocking connect to `address`, waiting until `deadline`. Refused
// stands for every quick failure (refused, unreachable, no such protocol).
TAnswer TryConnect(const addrinfo& address, TClock::time_point deadline) {
    TUniqueFd socket(
        ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol));
    if (socket.Get() < 0) return TAnswer::Refused;
    if (::connect(socket.Get(), address.ai_addr, address.ai_addrlen) == 0) return TAnswer::Connected;
    if (errno != EINPROGRESS) return TAnswer::Refused;
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now()).count();
        if (left <= 0) return TAnswer::Silent;
        pollfd wait{socket.Get(), POLLOUT, 0};
        int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
        if (ready > 0) return ConnectOutcome(socket.Get());
        if (ready < 0 && errno != EINTR) return TAnswer::Refused;
    }
}

}  // namespace

void RequireServerAnswers(const TServerAddress& server, int timeoutSeconds) {
    TAddressList addresses(server);
    const TClock::time_point deadline = TClock::now() + std::chrono::seconds(timeoutSeconds);
    // The client tries the addresses in this order too: one that drops packets holds it for
    // minutes, one that refuses sends it on to the next.
    for (const addrinfo* address = addresses.First(); address; address = address->ai_next) {
        switch (TryConnect(*address, deadline)) {
            case TAnswer::Connected:
                return;
            case TAnswer::Refused:
                continue;
            case TAnswer::Silent:
                throw ServerSilence(server, timeoutSeconds);
        }
    }
}

}  // namespace detail
