#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "app/console/ConsoleOutput.h"

// Where progress goes: standard error, as one line rewritten in place on a terminal, as plain
// lines otherwise (every step, and at most one a second per source between them), or nowhere.
// Thread-safe: stations worked at the same time share it.
class TProgressLine {
public:
    enum class TMode { Quiet, Terminal, Plain };
    using TClock = std::chrono::steady_clock;
    using TNow = std::function<TClock::time_point()>;
    // Writes a text whole and flushed.
    using TWrite = std::function<void(std::string_view)>;

    // Writes through `write`, telling the time by `now` (other than standard error and the steady
    // clock in tests only).
    explicit TProgressLine(TMode mode, TWrite write = WriteStandardError, TNow now = TClock::now)
        : FMode(mode), FWrite(std::move(write)), FNow(std::move(now)) {}
    // Terminal when standard error is one, Plain otherwise; Quiet when `quiet`.
    static TMode ModeOf(bool quiet);

    // Shows the text that `compose` makes as the progress of `source`, when one is due: `force`
    // (a new step) skips the rate limit, so that every step is shown in both modes. Nothing is
    // composed when none is due, so that a run may report every row.
    template <typename TCompose>
    void Show(const std::string& source, TCompose&& compose, bool force) {
        if (FMode == TMode::Quiet) return;
        const std::lock_guard lock(FLock);
        if (Due(source, force)) Put(source, compose());
    }
    // Removes the rewritten line, so that other output starts on a clean line.
    void Clear();
    // The time by the line's clock, which its sources measure their progress by.
    TClock::time_point Now() const { return FNow(); }

private:
    // Whether a line is due for `source` now; marks it written when it is. Under FLock.
    bool Due(const std::string& source, bool force);
    void Put(const std::string& source, const std::string& text);
    void Write(const std::string& text);

    const TMode FMode;
    const TWrite FWrite;
    const TNow FNow;
    std::mutex FLock;
    bool FLineShown = false;
    TClock::time_point FLastTerminalWrite{};
    std::map<std::string, TClock::time_point> FLastPlainWrite;
};
