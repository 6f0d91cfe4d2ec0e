#include "app/console/ConsoleProgress.h"

#include <cstdio>
#include <memory>

#include "app/console/InterruptFlag.h"
#include "app/console/ProgressLine.h"
#include "progress/ProgressViewer.h"

namespace {

// The run's step lines; the others count insertions.
bool IsStepLine(std::int32_t id) {
    return id == 10 || id == 20 || id == 30;
}

std::string Duration(double seconds) {
    const auto whole = static_cast<long long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

}  // namespace

TConsoleProgress::TConsoleProgress(TProgressLine& line, std::string source, TRunTally& tally)
    : FLine(line), FSource(std::move(source)), FTally(tally) {}

void TConsoleProgress::SetString(std::int32_t id, const std::string& text, std::uint8_t, bool, std::uint32_t,
                                 std::uint8_t, std::int32_t, const std::string&) {
    if (!IsStepLine(id)) return;
    // A new step shows at once; the rows loaded keep the line's rate; the rows checked come
    // through SetChecked.
    const bool newStep = id != FStepId;
    FStepId = id;
    FStep = text;
    if (newStep || id == 20)
        FLine.Show(
            FSource, [this] { return Text(); }, newStep);
}

void TConsoleProgress::SetChecked(std::int32_t checked, std::int32_t total) {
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
    const double elapsed = std::chrono::duration<double>(TClock::now() - FStart).count();
    const double rate = elapsed > 0 ? FChecked / elapsed : 0;
    const double remaining = rate > 0 ? (FTotal - FChecked) / rate : 0;
    char figures[96];
    std::snprintf(figures, sizeof figures, " · %lld%% · %.0f зап/с · прошло ", 100LL * FChecked / FTotal,
                  rate);
    return FStep + figures + Duration(elapsed) + " · осталось " + Duration(remaining);
}

TViewerFactory ConsoleProgressFactory(TProgressLine& line, std::string source, TRunTally& tally) {
    return [&line, source = std::move(source), &tally](const std::string&) {
        return std::make_unique<TConsoleProgress>(line, source, tally);
    };
}
