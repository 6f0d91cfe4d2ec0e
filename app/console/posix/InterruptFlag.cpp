#include "app/console/InterruptFlag.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>

#include "app/console/StationWork.h"
#include "app/console/posix/InputWait.h"

namespace {

constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};

// A signal handler reaches only what is static; lock-free atomics are safe to set there.
std::atomic<int> gFirstSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
// The pipe a handler writes a byte into, so that a wait for input in any thread wakes up: the
// signal may come to another thread, or just before the wait begins. Never emptied.
int gWakeRead = -1;
std::atomic<int> gWakeWrite{-1};

extern "C" void OnInterrupt(int signal) {
    int none = 0;
    gFirstSignal.compare_exchange_strong(none, signal);
    const int savedErrno = errno;
    const char wake = 1;
    if (const int fd = gWakeWrite.load(); fd >= 0 && write(fd, &wake, 1) < 0) {
        // A full pipe is awake already.
    }
    errno = savedErrno;
}

}  // namespace

struct TInterruptFlag::TSaved {
    std::array<struct sigaction, kSignals.size()> Actions{};
};

TInterruptFlag::TInterruptFlag() : FSaved(std::make_unique<TSaved>()) {
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        gWakeRead = wake[0];
        gWakeWrite.store(wake[1]);
    }
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a prompt's read must come back when a signal comes.
    action.sa_flags = 0;
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &FSaved->Actions[i]);
}

TInterruptFlag::~TInterruptFlag() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &FSaved->Actions[i], nullptr);
    if (const int fd = gWakeWrite.exchange(-1); fd >= 0) close(fd);
    if (gWakeRead >= 0) close(gWakeRead);
    gWakeRead = -1;
}

bool TInterruptFlag::Raised() {
    return gFirstSignal.load() != 0;
}

int TInterruptFlag::ExitStatus() {
    switch (gFirstSignal.load()) {
        case SIGHUP:
            return kExitHangUp;
        case SIGTERM:
            return kExitTerminated;
        default:
            return kExitInterrupted;
    }
}

bool WaitForInput(int fd) {
    pollfd waits[2] = {{fd, POLLIN, 0}, {gWakeRead, POLLIN, 0}};
    while (!TInterruptFlag::Raised()) {
        // A stop and a continuation (Ctrl+Z, fg) end a wait too, without a signal of ours.
        if (poll(waits, 2, -1) > 0) return !TInterruptFlag::Raised();
        if (errno != EINTR) return false;
    }
    return false;
}

std::string TInterruptFlag::Reason() {
    switch (gFirstSignal.load()) {
        case SIGHUP:
            return "Прервано: терминал отключён (SIGHUP)";
        case SIGTERM:
            return "Прервано: получен сигнал завершения (SIGTERM)";
        default:
            return "Прервано пользователем!";
    }
}
