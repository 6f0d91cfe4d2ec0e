/*
 * Gives tests TCP ports on the loopback address that lead nowhere: a listener whose connections no
 * code here accepts, and a port number nobody listens on. The listener and the probe bind to port
 * 0, so the system picks a free port and getsockname reads it back. TSilentPort holds its sockets
 * until its destructor, which keeps the port taken meanwhile.
 */
#include "tests/platform/db/SilentPort.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sysutils/win/WinApi.h"

struct TSilentPort::TSockets {
    SOCKET listener = INVALID_SOCKET;
    std::vector<SOCKET> fillers;
};

namespace {

void StartWinsock() {
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    ASSERT_TRUE(started);
}

sockaddr_in Loopback() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

TSilentPort::TSilentPort(bool filled) : sockets_(std::make_unique<TSockets>()) {
    StartWinsock();
    sockets_->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback();
    int length = sizeof address;
    EXPECT_EQ(::bind(sockets_->listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(::listen(sockets_->listener, filled ? 0 : 8), 0);
    EXPECT_EQ(::getsockname(sockets_->listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    port_ = ntohs(address.sin_port);
    // A filled port listens with a backlog of 0 and gets three connects to crowd it. The fillers
    // are non-blocking, so connect returns at once even if nothing answers.
    for (int i = 0; filled && i < 3; ++i) {
        const SOCKET filler = ::socket(AF_INET, SOCK_STREAM, 0);
        u_long nonBlocking = 1;
        ioctlsocket(filler, FIONBIO, &nonBlocking);
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), length);
        sockets_->fillers.push_back(filler);
    }
}

TSilentPort::~TSilentPort() {
    for (SOCKET socket : sockets_->fillers) closesocket(socket);
    closesocket(sockets_->listener);
}

std::string ClosedPort() {
    StartWinsock();
    const SOCKET probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback();
    int length = sizeof address;
    EXPECT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // The probe was bound but never listened, so after this the number is merely free again.
    closesocket(probe);
    return std::to_string(ntohs(address.sin_port));
}
