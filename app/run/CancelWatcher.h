#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A thread that lives while a run works on its connection and brings the user's cancel to the
// server: the run itself sees a cancel only between its calls, and a call that waits on the
// server (a select being executed, a batch of rows being fetched) may last minutes. The thread
// asks `requested` every kPollPeriod and, once it holds, calls `cancel` at once and again every
// kRetryPeriod, so that a call begun after the first attempt is stopped too.
class TCancelWatcher {
public:
    static constexpr std::chrono::milliseconds kPollPeriod{50};
    static constexpr std::chrono::milliseconds kRetryPeriod{250};

    // `requested`: whether the user has cancelled (thread-safe, never throws). `cancel`: stops the
    // call under way, true when it reached one (thread-safe, never throws).
    TCancelWatcher(std::function<bool()> requested, std::function<bool()> cancel);
    // Stops the thread.
    ~TCancelWatcher();
    TCancelWatcher(const TCancelWatcher&) = delete;
    TCancelWatcher& operator=(const TCancelWatcher&) = delete;

    // Stops the thread and waits for it: no `cancel` comes afterwards. Further calls do nothing.
    void Stop() noexcept;
    // True once `cancel` reached a call.
    bool Fired() const noexcept { return FFired.load(); }

private:
    void Watch();
    // Waits for `period` or until Stop; false once stopped.
    bool Wait(std::chrono::milliseconds period);

    const std::function<bool()> FRequested;
    const std::function<bool()> FCancel;
    std::atomic<bool> FFired{false};
    std::mutex FStopLock;  // with FStopSignal, wakes the thread at once on Stop
    std::condition_variable FStopSignal;
    bool FStopping = false;
    std::thread FThread;
};
