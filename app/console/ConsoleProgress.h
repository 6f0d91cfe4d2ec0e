#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app/run/RunProgress.h"

class TProgressLine;

// What a station's run showed of itself: the events it read.
struct TRunTally {
    std::int32_t EventsRead = 0;
};

// The run's viewer on the console: the step, rows checked of all, percent, elapsed time and, once
// the checking has gone on long enough to tell, rows a second and the time remaining, on a
// TProgressLine and by its clock. Cancelled by Ctrl+C, SIGTERM or SIGHUP
// (TInterruptFlag).
class TConsoleProgress : public TRunProgress {
public:
    // `source` names the station in front of the line; empty for a single run.
    TConsoleProgress(TProgressLine& line, std::string source, TRunTally& tally);

    void SetString(std::int32_t id, const std::string& text, std::uint8_t alignment, bool wordWrap,
                   std::uint32_t fontColor, std::uint8_t fontStyle, std::int32_t fontSize,
                   const std::string& fontName) override;
    void SetPosition(double) override {}
    void SetChecked(std::int32_t checked, std::int32_t total) override;
    // Throws EProgressCancelByUser once Ctrl+C (or SIGTERM, SIGHUP) has come, with its reason.
    void CheckCancel() override;
    bool CancelRequested() const noexcept override;
    void Finish() override;

private:
    using TClock = std::chrono::steady_clock;
    std::string Text() const;
    // Rows checked a second, once the checking has gone on long enough to tell.
    std::optional<double> Rate(TClock::time_point now) const;

    TProgressLine& FLine;
    const std::string FSource;
    TRunTally& FTally;
    const TClock::time_point FStart;
    std::int32_t FStepId = 0;  // the step line shown last; 0: none yet
    std::string FStep;
    std::int32_t FChecked = 0;
    std::int32_t FTotal = 0;
    // Where the checking started: the rate counts from there, not from the query before it.
    TClock::time_point FCheckStart{};
    std::int32_t FCheckStartRows = -1;  // -1: not started
};

// Viewers that are TConsoleProgress on `line`, counting into `tally`.
TViewerFactory ConsoleProgressFactory(TProgressLine& line, std::string source, TRunTally& tally);
