#include "app/console/ConsoleProgress.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "app/console/InterruptFlag.h"
#include "app/console/ProgressLine.h"
#include "progress/ProgressViewer.h"

namespace {

// The run's step lines; the others count insertions.
bool IsStepLine(std::int32_t id) {
    return id == 10 || id == 20 || id == 30;
}

// The rate tells the time remaining once the checking has gone on this long and this share of
// the rows is checked; a first estimate from a handful of rows would be wild.
constexpr auto kEstimateAfter = std::chrono::seconds(2);
constexpr int kEstimatePercent = 1;

std::string Duration(double seconds) {
    const auto whole = static_cast<long long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

}  // namespace

TConsoleProgress::TConsoleProgress(TProgressLine& line, std::string source, TRunTally& tally)
    : FLine(line), FSource(std::move(source)), FTally(tally), FStart(line.Now()) {}

// A line of another step is shown at once; the rows loaded (line 20) keep the line's rate; the
// rows checked come through SetChecked.
void TConsoleProgress::SetString(std::int32_t id, const std::string& text, std::uint8_t, bool, std::uint32_t,
                                 std::uint8_t, std::int32_t, const std::string&) {
    if (!IsStepLine(id)) return;
    const bool newStep = id != FStepId;
    FStepId = id;
    FStep = text;
    if (newStep || id == 20)
        FLine.Show(
            FSource, [this] { return Text(); }, newStep);
}

void TConsoleProgress::SetChecked(std::int32_t checked, std::int32_t total) {
    if (FCheckStartRows < 0) {
        FCheckStart = FLine.Now();
        FCheckStartRows = checked;
    }
    FChecked = checked;
    FTotal = total;
    FTally.EventsRead = total;
    FLine.Show(
        FSource, [this] { return Text(); }, false);
}

void TConsoleProgress::CheckCancel() {
    if (TInterruptFlag::Raised()) throw EProgressCancelByUser(TInterruptFlag::Reason());
}

bool TConsoleProgress::CancelRequested() const noexcept {
    return TInterruptFlag::Raised();
}

void TConsoleProgress::Finish() {
    FLine.Clear();
}

std::string TConsoleProgress::Text() const {
    if (FTotal <= 0) return FStep;
    const TClock::time_point now = FLine.Now();
    const std::string percent = " · " + std::to_string(100LL * FChecked / FTotal) + "%";
    const std::string elapsed = " · прошло " + Duration(std::chrono::duration<double>(now - FStart).count());
    const std::optional<double> rate = Rate(now);
    if (!rate) return FStep + percent + elapsed;
    char speed[48];
    std::snprintf(speed, sizeof speed, " · %.0f зап/с", *rate);
    return FStep + percent + speed + elapsed + " · осталось " + Duration((FTotal - FChecked) / *rate);
}

std::optional<double> TConsoleProgress::Rate(TClock::time_point now) const {
    const long long checked = FChecked - FCheckStartRows;
    if (FCheckStartRows < 0 || now - FCheckStart < kEstimateAfter || checked <= 0 ||
        checked * 100 < 1LL * kEstimatePercent * FTotal)
        return std::nullopt;
    return checked / std::chrono::duration<double>(now - FCheckStart).count();
}

TViewerFactory ConsoleProgressFactory(TProgressLine& line, std::string source, TRunTally& tally) {
    return [&line, source = std::move(source), &tally](const std::string&) {
        return std::make_unique<TConsoleProgress>(line, source, tally);
    };
}
