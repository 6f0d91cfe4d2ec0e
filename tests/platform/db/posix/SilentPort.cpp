/*
 * Builds the loopback ports with plain sockets, letting the kernel pick each free port number and
 * reading it back. A filled port gets its queue used up by the object's own connections, which
 * stay open as long as the object does.
 */
#include "tests/platform/db/SilentPort.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

struct TSilentPort::TSockets {
    int listener = -1;
    std::vector<int> fillers;
};

namespace {

sockaddr_in Loopback() {
    sockaddr_in address{};
    // The port stays 0, which makes bind choose a free one.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

TSilentPort::TSilentPort(bool filled) : sockets_(std::make_unique<TSockets>()) {
    sockets_->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback();
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(sockets_->listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    // With a backlog of 0 Linux still queues one connection, so the three fillers more than fill
    // it.
    EXPECT_EQ(::listen(sockets_->listener, filled ? 0 : 8), 0);
    EXPECT_EQ(::getsockname(sockets_->listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    port_ = ntohs(address.sin_port);
    for (int i = 0; filled && i < 3; ++i) {
        // Non-blocking, because a connect that gets no answer would otherwise hold up the
        // constructor.
        sockets_->fillers.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        ::connect(sockets_->fillers.back(), reinterpret_cast<sockaddr*>(&address), length);
    }
}

TSilentPort::~TSilentPort() {
    for (int fd : sockets_->fillers) ::close(fd);
    ::close(sockets_->listener);
}

std::string ClosedPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback();
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe);
    return std::to_string(ntohs(address.sin_port));
}
