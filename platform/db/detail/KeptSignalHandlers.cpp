/*
 * Reads the current action of each signal in kSignals on construction and sets the same actions
 * again on destruction, paired by index.
 */
#include "platform/db/detail/KeptSignalHandlers.h"

namespace detail {

std::mutex& TKeptSignalHandlers::Turn() {
    static std::mutex turn;
    return turn;
}

TKeptSignalHandlers::TKeptSignalHandlers() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], nullptr, &saved_[i]);
}

TKeptSignalHandlers::~TKeptSignalHandlers() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &saved_[i], nullptr);
}

}  // namespace detail
