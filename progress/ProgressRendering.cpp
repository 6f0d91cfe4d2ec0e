#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/datetime/DateTime.h"
#include "platform/format/Format.h"
#include "platform/graphics/Bitmap.h"
#include "platform/text/AsciiCase.h"
#include "platform/windows/Windows.h"
#include "progress/ProgressRegistry.h"
#include "progress/ProgressViewer.h"

// Off-screen drawing of the progress window: the text block, the background
// with the text block, and each frame with the bar and the elapsed time.

namespace {

constexpr int kTextLeft = 10;  // text block inside the window
constexpr int kTextTop = 2;
constexpr int kTextSideMargins = 20;
constexpr int kWindowExtraHeight = 70;  // room under the text for the bar, the time and the button
constexpr int kBarLeft = 20;
constexpr int kBarAboveBottom = 60;
constexpr int kBarSideMargins = 40;
constexpr int kBarHeight = 20;
constexpr int kBarInset = 2;  // the filled part and the block leave the bar's frame free
constexpr int kPercentTop = 4;
constexpr int kBlockWidth = 40;
constexpr int kBlockStep = 10;
constexpr int kTimeAboveBottom = 25;
constexpr int kTimeSideMargin = 20;

unsigned AlignmentFlag(std::uint8_t alignment) {
    if (alignment == 0) return DT_LEFT;
    if (alignment == 1) return DT_RIGHT;
    return DT_CENTER;
}

void SelectFont(TCanvas& canvas, const TStringInfo& line) {
    canvas.Font.Name = line.FontName;
    canvas.Font.Size = line.FontSize;
    canvas.Font.Style = line.FontStyle;
    canvas.Font.Color = line.FontColor;
}

// Runs `action` when the scope ends, on every path.
template <class Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action action_;
};

// The days between the start and `now`. A start below one day is a time of
// day: a run that passed midnight then still counts forward. Never negative,
// also when the clock was set back.
double ElapsedDays(double startTime, double now) {
    if (startTime >= 0 && startTime < 1) {
        const double elapsed = (now - std::floor(now)) - startTime;
        return elapsed < 0 ? elapsed + 1 : elapsed;
    }
    return std::max(now - startTime, 0.0);
}

// Percent mode: the position is clamped to 0..100 (not a number counts as 0)
// and written back, unless the caller has set a new value meanwhile.
void DrawPercentBar(TBitmap& bar, std::atomic<double>& position) {
    double value = position.load();
    const double clamped = value > 100 ? 100 : (value >= 0 ? value : 0);
    if (clamped != value) position.compare_exchange_strong(value, clamped);  // NaN differs from 0 too
    TCanvas& canvas = bar.Canvas();
    const int filled = static_cast<int>((bar.Width() - 2 * kBarInset) * clamped / 100);
    canvas.Rectangle(kBarInset, kBarInset, filled + kBarInset, bar.Height() - kBarInset);
    if (!ProgressShowPercent) return;
    const std::string text = std::to_string(static_cast<int>(clamped)) + " %";
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font.Style = fsBold;
    canvas.TextOut((bar.Width() - canvas.TextWidth(text)) / 2, kPercentTop, text);
}

// Block mode: the block steps right each frame and comes in again from the
// left once past the right end (or when the position is no usable number).
void DrawMovingBlock(TBitmap& bar, std::atomic<double>& position) {
    double value = position.load() + kBlockStep;
    if (bar.Width() < value || !std::isfinite(value)) value = -kBlockWidth;
    position.store(value);
    // Far left of the bar, every position looks the same; this keeps the cast defined.
    const int left = static_cast<int>(std::max(value, -2.0 * kBlockWidth));
    bar.Canvas().Rectangle(left, kBarInset, left + kBlockWidth, bar.Height() - kBarInset);
}

}  // namespace

void TProgressViewer::LockCanvases() {
    FImage->Canvas().Lock();
    FBackground->Canvas().Lock();
    FTextImage->Canvas().Lock();
    FBarImage->Canvas().Lock();
}

void TProgressViewer::UnlockCanvases() {
    FImage->Canvas().Unlock();
    FBackground->Canvas().Unlock();
    FTextImage->Canvas().Unlock();
    FBarImage->Canvas().Unlock();
}

void TProgressViewer::LayoutLines() {
    LockCanvases();
    ScopeExit unlock([this] { UnlockCanvases(); });
    std::lock_guard lines(FLinesLock);

    const int width = FWidth - kTextSideMargins;
    TCanvas& canvas = FTextImage->Canvas();
    FTextImage->SetHeight(0);
    int total = 0;
    for (TStringInfo& line : FLines) {
        SelectFont(canvas, line);
        TRect extent = Rect(0, 0, width, 0);
        canvas.DrawText(line.Text, extent, DT_CALCRECT | (line.WordWrap ? DT_WORDBREAK : 0));
        line.TextHeight = extent.Bottom;
        total += line.TextHeight;
    }

    FTextImage->SetSize(width, total);
    canvas.Brush = TBrush{FTextBackground, TBrushStyle::bsSolid};
    canvas.FillRect(Rect(0, 0, width, total));
    int top = 0;
    for (const TStringInfo& line : FLines) {
        SelectFont(canvas, line);
        TRect place = Rect(0, top, width, top + line.TextHeight);
        canvas.DrawText(line.Text, place, AlignmentFlag(line.Alignment) | (line.WordWrap ? DT_WORDBREAK : 0));
        top += line.TextHeight;
    }

    if (FTextImage->Height() > 0) SetWindowSize(-1, FTextImage->Height() + kWindowExtraHeight);
}

void TProgressViewer::DrawBackground() {
    LockCanvases();
    ScopeExit unlock([this] { UnlockCanvases(); });

    FImage->SetSize(0, 0);
    FBackground->SetSize(0, 0);
    FImage->SetSize(FWidth, FHeight);
    TCanvas& canvas = FImage->Canvas();
    canvas.Brush = TBrush{clBtnFace, TBrushStyle::bsSolid};
    canvas.Rectangle(0, 0, FWidth, FHeight);
    FBackground->Assign(*FImage);
    if (FTextImage->Height() > 0) FBackground->Canvas().Draw(kTextLeft, kTextTop, *FTextImage);
}

std::string TProgressViewer::ElapsedText(double startTime, double now) {
    const std::int64_t totalSeconds = std::llround(ElapsedDays(startTime, now) * MSecsPerDay) / 1000;
    const TFormatSettings& settings = DefaultFormatSettings();
    // Hours keep the locale's style (with or without a leading zero) and count on past a day.
    std::string hoursToken = settings.LongTimeFormat;
    for (char& c : hoursToken) c = AsciiLower(c);
    const bool twoDigitHours = hoursToken.find("hh") != std::string::npos;
    const std::string separator(1, settings.TimeSeparator);
    return Format(twoDigitHours ? "%.2d%s%.2d%s%.2d" : "%d%s%.2d%s%.2d",
                  {totalSeconds / 3600, separator, (totalSeconds / 60) % 60, separator, totalSeconds % 60});
}

void TProgressViewer::RenderFrame() {
    LockCanvases();
    // The paint request goes out on every path, so the window shows whatever
    // the frame holds, and only then are the canvases given back.
    ScopeExit paintAndUnlock([this] {
        try {
            if (FWindow != 0) SendMessage(FWindow, WM_PROGRESS_PAINT, reinterpret_cast<WPARAM>(this), 0);
        } catch (...) {
        }
        UnlockCanvases();
    });

    FImage->Assign(*FBackground);
    // The bar keeps its surface from frame to frame; the frame below covers every pixel.
    FBarImage->SetSize(FImage->Width() - kBarSideMargins, kBarHeight);
    TCanvas& bar = FBarImage->Canvas();
    bar.Brush = TBrush{clWhite, TBrushStyle::bsSolid};
    bar.Rectangle(0, 0, FBarImage->Width(), FBarImage->Height());
    bar.Brush.Color = ProgressBarColor;
    if (FPercentMode) {
        DrawPercentBar(*FBarImage, FPosition);
    } else {
        DrawMovingBlock(*FBarImage, FPosition);
    }
    if (ProgressShowElapsedTime) {
        const std::string text = Format(ProgressElapsedFormat, {ElapsedText(FStartTime, Now())});
        TCanvas& canvas = FImage->Canvas();
        canvas.Font.Style = 0;
        canvas.Brush.Style = TBrushStyle::bsClear;
        const int left = FButtonVisible ? kTimeSideMargin : FWidth - canvas.TextWidth(text) - kTimeSideMargin;
        canvas.TextOut(left, FHeight - kTimeAboveBottom, text);
    }
    FImage->Canvas().Draw(kBarLeft, FHeight - kBarAboveBottom, *FBarImage);
}
