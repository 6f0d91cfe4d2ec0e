/*
 * Saves the SIGINT and SIGTERM actions and restores them, under one process-wide mutex held for
 * the guard's whole life. A thread must not create a second guard while it holds one.
 */
#include "platform/db/detail/KeptSignalHandlers.h"

#include <signal.h>

#include <array>
#include <mutex>

namespace detail {

namespace {

constexpr std::array<int, 2> kSignals{SIGINT, SIGTERM};

std::mutex& Turn() {
    static std::mutex turn;
    return turn;
}

}  // namespace

struct TKeptSignalHandlers::TSaved {
    std::lock_guard<std::mutex> turn{Turn()};
    std::array<struct sigaction, kSignals.size()> actions{};
};

TKeptSignalHandlers::TKeptSignalHandlers() : saved_(std::make_unique<TSaved>()) {
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], nullptr, &saved_->actions[i]);
}

// The mutex is freed only after this body, when saved_ is destroyed, so the next guard reads
// restored actions.
TKeptSignalHandlers::~TKeptSignalHandlers() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &saved_->actions[i], nullptr);
}

}  // namespace detail
