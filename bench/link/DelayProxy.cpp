/*
 * Relays TCP connections while delaying their bytes. An acceptor thread pairs each incoming client
 * with a new connection to the target and stores the pair as a link. A link runs two directions,
 * each with a reader that stamps chunks with a due time and a writer that sends them when it
 * comes; the two share a queue under one lock. Shutting down the sockets is what unblocks the
 * threads, so it has to precede joining them, and closing comes last.
 */
#include "bench/link/DelayProxy.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>

namespace {

using TClock = std::chrono::steady_clock;

// Turns off Nagle's algorithm, which could hold small packets back and add to the set delay.
void NoDelay(int fd) {
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

int ConnectTo(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        throw std::runtime_error("delay proxy: unknown host " + host);
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const int result = connect(fd, found->ai_addr, found->ai_addrlen);
    freeaddrinfo(found);
    if (result != 0) {
        close(fd);
        throw std::runtime_error("delay proxy: cannot connect to the target");
    }
    NoDelay(fd);
    return fd;
}

// One direction: chunks read from `from` wait in a queue until their time, then go to `to`.
class TDirection {
public:
    TDirection(int from, int to, std::chrono::milliseconds delay)
        : FFrom(from), FTo(to), FDelay(delay), FReader([this] { Read(); }), FWriter([this] { Write(); }) {}
    ~TDirection() {
        FReader.join();
        FWriter.join();
    }

private:
    struct TChunk {
        TClock::time_point due;
        std::string bytes;
    };

    // The lock is taken only after recv returns; held across it, an idle peer would keep the
    // writer from chunks already due.
    void Read() {
        char buffer[65536];
        for (;;) {
            const ssize_t got = recv(FFrom, buffer, sizeof buffer, 0);
            std::lock_guard lock(FLock);
            if (got <= 0) {
                FEnded = true;
                FWake.notify_one();
                return;
            }
            // The delay counts from arrival, so it does not add up: with 10 ms, chunks read at 0
            // and 4 ms fall due at 10 and 14 ms.
            FQueue.push_back({TClock::now() + FDelay, std::string(buffer, static_cast<size_t>(got))});
            FWake.notify_one();
        }
    }

    void Write() {
        std::unique_lock lock(FLock);
        for (;;) {
            FWake.wait(lock, [this] { return FEnded || !FQueue.empty(); });
            // Awake with an empty queue means reading has ended; chunks queued before the end are
            // still sent first.
            if (FQueue.empty()) break;
            TChunk chunk = std::move(FQueue.front());
            FQueue.pop_front();
            // Released while sleeping and sending, so that the reader can go on stamping new
            // arrivals on time.
            lock.unlock();
            std::this_thread::sleep_until(chunk.due);
            for (size_t sent = 0; sent < chunk.bytes.size();) {
                // send may take only part of a chunk, hence the loop. MSG_NOSIGNAL turns a
                // vanished peer into an error instead of a SIGPIPE that would end the process.
                const ssize_t put =
                    send(FTo, chunk.bytes.data() + sent, chunk.bytes.size() - sent, MSG_NOSIGNAL);
                if (put <= 0) break;
                sent += static_cast<size_t>(put);
            }
            lock.lock();
        }
        // Passes the end of the stream on by closing only this way; the opposite direction can
        // still carry data.
        shutdown(FTo, SHUT_WR);
    }

    int FFrom, FTo;
    std::chrono::milliseconds FDelay;
    std::mutex FLock;
    std::condition_variable FWake;
    std::deque<TChunk> FQueue;
    bool FEnded = false;
    // Declared last because the threads start in the constructor and use every member above.
    std::thread FReader, FWriter;
};

}  // namespace

// Both sockets of a link, closed once its directions are done.
struct TSockets {
    int Client, Server;
    ~TSockets() {
        close(Client);
        close(Server);
    }
};

struct TDelayProxy::TLink {
    TLink(int client, int server, std::chrono::milliseconds delay)
        : Sockets{client, server},
          Client(client),
          Server(server),
          Up(client, server, delay),
          Down(server, client, delay) {}
    // Wakes readers blocked in recv, which the joins in the members' destructors would otherwise
    // wait for.
    ~TLink() {
        shutdown(Client, SHUT_RDWR);
        shutdown(Server, SHUT_RDWR);
    }
    // Declared before the directions, so destroyed after them: the descriptors are closed only
    // when no thread uses them.
    TSockets Sockets;
    int Client, Server;
    TDirection Up, Down;
};

// The port is left at 0 for the system to choose and read back with getsockname, so Port() is
// valid once the constructor returns.
TDelayProxy::TDelayProxy(const std::string& host, std::uint16_t port, std::chrono::milliseconds delay)
    : FHost(host), FTargetPort(port), FDelay(delay) {
    FListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(FListener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(FListener, 16) != 0 ||
        getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("delay proxy: cannot listen");
    FPort = ntohs(address.sin_port);
    FAcceptor = std::thread([this] { Accept(); });
}

// The acceptor is joined first because it adds to FLinks without a lock.
TDelayProxy::~TDelayProxy() {
    FStopping = true;
    FAcceptor.join();
    close(FListener);
    // Every link's threads end once both ends are shut down.
    for (auto& link : FLinks) {
        shutdown(link->Client, SHUT_RDWR);
        shutdown(link->Server, SHUT_RDWR);
    }
    FLinks.clear();
}

void TDelayProxy::Accept() {
    while (!FStopping) {
        pollfd waiting{FListener, POLLIN, 0};
        // The 100 ms limit lets the loop notice FStopping when nobody connects.
        if (poll(&waiting, 1, 100) <= 0) continue;
        const int client = accept(FListener, nullptr, nullptr);
        if (client < 0) continue;
        NoDelay(client);
        FLinks.push_back(std::make_unique<TLink>(client, ConnectTo(FHost, FTargetPort), FDelay));
    }
}
