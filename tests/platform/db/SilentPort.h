#pragma once

#include <memory>
#include <string>

// A port on loopback that takes connections into its queue and never accepts one. With `filled`,
// the queue is full first, so that the system drops every further connect without an answer, as a
// host behind a firewall does (Linux's way, which Wine keeps). One file per system (posix/, win/).
class TSilentPort {
public:
    explicit TSilentPort(bool filled);
    ~TSilentPort();
    TSilentPort(const TSilentPort&) = delete;
    TSilentPort& operator=(const TSilentPort&) = delete;

    std::string ConnectionString() const { return "127.0.0.1/" + Port() + ":/srv/db/x.fdb"; }
    std::string Port() const { return std::to_string(port_); }

private:
    struct TSockets;
    std::unique_ptr<TSockets> sockets_;
    int port_ = 0;
};

// A loopback port that nothing listens on: a connect to it is refused at once.
std::string ClosedPort();
