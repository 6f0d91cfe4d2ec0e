#include "app/run/CommitSignalHold.h"

#include <signal.h>

#include <array>
#include <atomic>
#include <mutex>

namespace {

constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};

std::mutex gLock;  // guards the two below
int gHolds = 0;
std::array<bool, kSignals.size()> gTaken{};  // signals whose default handling a hold replaced

// The first signal that came while held; set in a handler, so a lock-free atomic.
std::atomic<int> gPending{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnHeldSignal(int signal) {
    int none = 0;
    gPending.compare_exchange_strong(none, signal);
}

}  // namespace

TCommitSignalHold::TCommitSignalHold() noexcept {
    const std::lock_guard lock(gLock);
    if (gHolds++ > 0) return;
    struct sigaction held {};
    held.sa_handler = OnHeldSignal;
    sigemptyset(&held.sa_mask);
    // SA_RESTART: the commit's own waits on the server go on.
    held.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction current {};
        sigaction(kSignals[i], nullptr, &current);
        gTaken[i] = !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL;
        if (gTaken[i]) sigaction(kSignals[i], &held, nullptr);
    }
}

TCommitSignalHold::~TCommitSignalHold() {
    const std::lock_guard lock(gLock);
    if (--gHolds > 0) return;
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (gTaken[i]) sigaction(kSignals[i], &byDefault, nullptr);
        gTaken[i] = false;
    }
    if (const int pending = gPending.exchange(0)) raise(pending);
}
