#include "app/console/InterruptFlag.h"

#include <atomic>

namespace {

// A signal handler reaches only what is static; a lock-free atomic is safe to set there.
std::atomic<bool> gRaised{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
    gRaised.store(true);
}

}  // namespace

TInterruptFlag::TInterruptFlag() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: the prompt's read must come back on Ctrl+C.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, &FSaved);
}

TInterruptFlag::~TInterruptFlag() {
    sigaction(SIGINT, &FSaved, nullptr);
}

bool TInterruptFlag::Raised() {
    return gRaised.load();
}
