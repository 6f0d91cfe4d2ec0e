/*
 * Polls for the user's cancel on a thread of its own and takes every pause in Wait, so that Stop
 * can cut it short.
 */
#include "app/run/CancelWatcher.h"

// FThread is the last member, so everything Watch reads is built before the thread starts.
TCancelWatcher::TCancelWatcher(std::function<bool()> requested, std::function<bool()> cancel)
    : FRequested(std::move(requested)), FCancel(std::move(cancel)), FThread([this] { Watch(); }) {}

TCancelWatcher::~TCancelWatcher() {
    Stop();
}

void TCancelWatcher::Stop() noexcept {
    {
        const std::lock_guard lock(FStopLock);
        FStopping = true;
    }
    FStopSignal.notify_all();
    if (FThread.joinable()) FThread.join();
}

bool TCancelWatcher::Wait(std::chrono::milliseconds period) {
    std::unique_lock lock(FStopLock);
    // The predicate also catches a Stop that came before the wait began.
    return !FStopSignal.wait_for(lock, period, [this] { return FStopping; });
}

void TCancelWatcher::Watch() {
    while (Wait(kPollPeriod)) {
        if (!FRequested()) continue;
        // Cancelled for good: a call that is under way, or one that starts later, is stopped.
        do {
            if (FCancel()) FFired.store(true);
        } while (Wait(kRetryPeriod));
        return;
    }
}
