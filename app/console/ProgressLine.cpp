/*
 * Decides when a progress text may go out and in which form. Show holds FLock across Due and Put,
 * so the write times and FLineShown change together with the output; Clear takes the same lock
 * itself, so a `compose` callback must not call it.
 */
#include "app/console/ProgressLine.h"

namespace {

// A rewritten line changes often enough to look alive without costing the run its time.
constexpr auto kTerminalInterval = std::chrono::milliseconds(100);
constexpr auto kPlainInterval = std::chrono::seconds(1);
constexpr const char* kEraseLine = "\r\x1b[K";

}  // namespace

TProgressLine::TMode TProgressLine::ModeOf(bool quiet) {
    if (quiet) return TMode::Quiet;
    return StandardErrorIsTerminal() ? TMode::Terminal : TMode::Plain;
}

bool TProgressLine::Due(const std::string& source, bool force) {
    const auto now = FNow();
    if (FMode == TMode::Terminal) {
        // After Clear, FLineShown is false and the next text is due at once.
        if (!force && FLineShown && now - FLastTerminalWrite < kTerminalInterval) return false;
        FLastTerminalWrite = now;
        return true;
    }
    // `first` is true for a new source, whose first line therefore never waits.
    auto [last, first] = FLastPlainWrite.try_emplace(source, now);
    if (!force && !first && now - last->second < kPlainInterval) return false;
    last->second = now;
    return true;
}

void TProgressLine::Put(const std::string& source, const std::string& text) {
    const std::string shown = source.empty() ? text : source + ": " + text;
    if (FMode == TMode::Terminal) {
        FLineShown = true;
        Write(kEraseLine + shown);
    } else {
        Write(shown + "\n");
    }
}

void TProgressLine::Clear() {
    if (FMode != TMode::Terminal) return;
    const std::lock_guard lock(FLock);
    if (!FLineShown) return;
    FLineShown = false;
    Write(kEraseLine);
}

void TProgressLine::Write(const std::string& text) {
    FWrite(text);
}
