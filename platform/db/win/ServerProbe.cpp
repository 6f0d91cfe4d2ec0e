#include "platform/db/detail/ServerProbe.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace detail {

namespace {

using TClock = std::chrono::steady_clock;

// Winsock is started once, for the life of the process (the client library starts its own).
bool WinsockStarted() {
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

// Owns the list GetAddrInfoW returns; the host's name goes to the resolver in UTF-16.
class TAddressList {
public:
    explicit TAddressList(const TServerAddress& server) {
        ADDRINFOW hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        if (!WinsockStarted() || GetAddrInfoW(Utf8ToWide(server.host).c_str(),
                                              Utf8ToWide(server.port).c_str(), &hints, &list_) != 0)
            list_ = nullptr;
    }
    ~TAddressList() {
        if (list_) FreeAddrInfoW(list_);
    }
    TAddressList(const TAddressList&) = delete;
    TAddressList& operator=(const TAddressList&) = delete;
    const ADDRINFOW* First() const noexcept { return list_; }

private:
    ADDRINFOW* list_ = nullptr;
};

// Owns one socket.
class TSocket {
public:
    explicit TSocket(SOCKET socket) noexcept : socket_(socket) {}
    ~TSocket() {
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
    }
    TSocket(const TSocket&) = delete;
    TSocket& operator=(const TSocket&) = delete;
    SOCKET Get() const noexcept { return socket_; }

private:
    SOCKET socket_;
};

enum class TAnswer { Connected, Refused, Silent };

// What a connect that select reported finished ended with.
TAnswer ConnectOutcome(SOCKET socket) {
    int error = 0;
    int length = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
        return TAnswer::Refused;
    return error == 0 ? TAnswer::Connected : TAnswer::Refused;
}

// One non-blocking connect to `address`, waiting until `deadline`. Refused stands for every quick
// failure (refused, unreachable, no such protocol). Windows reports a refused connect among the
// exceptions of select, a made one among the writable sockets.
TAnswer TryConnect(const ADDRINFOW& address, TClock::time_point deadline) {
    const TSocket socket(::socket(address.ai_family, address.ai_socktype, address.ai_protocol));
    if (socket.Get() == INVALID_SOCKET) return TAnswer::Refused;
    u_long nonBlocking = 1;
    if (ioctlsocket(socket.Get(), FIONBIO, &nonBlocking) != 0) return TAnswer::Refused;
    if (connect(socket.Get(), address.ai_addr, static_cast<int>(address.ai_addrlen)) == 0)
        return TAnswer::Connected;
    if (WSAGetLastError() != WSAEWOULDBLOCK) return TAnswer::Refused;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now()).count();
        if (left <= 0) return TAnswer::Silent;
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(socket.Get(), &writable);
        FD_SET(socket.Get(), &failed);
        const long wait = static_cast<long>(std::min<long long>(left, INT_MAX));
        timeval timeout{wait / 1000, (wait % 1000) * 1000};
        const int ready = select(0, nullptr, &writable, &failed, &timeout);
        if (ready == SOCKET_ERROR) return TAnswer::Refused;
        if (ready == 0) continue;  // the deadline decides
        if (FD_ISSET(socket.Get(), &failed)) return TAnswer::Refused;
        return ConnectOutcome(socket.Get());
    }
}

}  // namespace

void RequireServerAnswers(const TServerAddress& server, int timeoutSeconds) {
    const TAddressList addresses(server);
    const TClock::time_point deadline = TClock::now() + std::chrono::seconds(timeoutSeconds);
    // The client tries the addresses in this order too: one that drops packets holds it for
    // minutes, one that refuses sends it on to the next.
    for (const ADDRINFOW* address = addresses.First(); address; address = address->ai_next) {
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
