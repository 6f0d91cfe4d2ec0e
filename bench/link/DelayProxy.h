#pragma once

// A TCP proxy on loopback that holds every byte a set time in each direction before passing it
// on, as a distant link would (this kernel has no netem). Each accepted connection gets a
// connection of its own to the target; each direction is read by one thread and written by
// another, which waits until a chunk's time has come.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class TDelayProxy {
public:
    // Listens on 127.0.0.1 at a free port and forwards to `host`:`port`, holding each direction
    // `delay`.
    TDelayProxy(const std::string& host, std::uint16_t port, std::chrono::milliseconds delay);
    ~TDelayProxy();
    TDelayProxy(const TDelayProxy&) = delete;
    TDelayProxy& operator=(const TDelayProxy&) = delete;

    std::uint16_t Port() const noexcept { return FPort; }

private:
    struct TLink;
    void Accept();

    std::string FHost;
    std::uint16_t FTargetPort;
    std::chrono::milliseconds FDelay;
    int FListener = -1;
    std::uint16_t FPort = 0;
    std::atomic<bool> FStopping{false};
    std::vector<std::unique_ptr<TLink>> FLinks;
    std::thread FAcceptor;
};
