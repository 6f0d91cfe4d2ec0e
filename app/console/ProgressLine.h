#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

// Where progress goes: standard error, as one line rewritten in place on a terminal, as plain
// lines at most one a second per source otherwise, or nowhere. Thread-safe: stations worked
// at the same time share it.
class TProgressLine {
public:
    enum class TMode { Quiet, Terminal, Plain };

    explicit TProgressLine(TMode mode) : FMode(mode) {}
    // Terminal when standard error is one, Plain otherwise; Quiet when `quiet`.
    static TMode ModeOf(bool quiet);

    // Shows `text` as the progress of `source`; `force` skips the rate limit (step changes).
    void Show(const std::string& source, const std::string& text, bool force);
    // Removes the rewritten line, so that other output starts on a clean line.
    void Clear();

private:
    using TClock = std::chrono::steady_clock;
    void Write(const std::string& text);

    const TMode FMode;
    std::mutex FLock;
    bool FLineShown = false;
    TClock::time_point FLastTerminalWrite{};
    std::map<std::string, TClock::time_point> FLastPlainWrite;
};
