#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "app/run/RunProgress.h"

class TProgressLine;

// What a station's run showed of itself: the events it read.
struct TRunTally {
    std::int32_t EventsRead = 0;
};

// The run's viewer on the console: the step, rows checked of all, percent, rows a second,
// elapsed and remaining time, on a TProgressLine. Cancelled by Ctrl+C, SIGTERM or SIGHUP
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

    TProgressLine& FLine;
    const std::string FSource;
    TRunTally& FTally;
    const TClock::time_point FStart = TClock::now();
    std::int32_t FStepId = 0;
    std::string FStep;
    std::int32_t FChecked = 0;
    std::int32_t FTotal = 0;
};

// Viewers that are TConsoleProgress on `line`, counting into `tally`.
TViewerFactory ConsoleProgressFactory(TProgressLine& line, std::string source, TRunTally& tally);
