#include "progress/detail/ProgressRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "platform/datetime/DateTime.h"
#include "platform/format/Format.h"
#include "platform/graphics/Bitmap.h"
#include "platform/text/AsciiCase.h"
#include "platform/windows/Windows.h"
#include "progress/ProgressViewer.h"
#include "progress/detail/ProgressLineTable.h"
#include "progress/detail/ProgressRegistry.h"

namespace detail {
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

// Ends painting and gives the device context back on every path.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window) {
        BeginPaint(window_, paint_);
        dc_ = GetDC(window_);
    }
    ~PaintScope() {
        ReleaseDC(window_, dc_);
        EndPaint(window_, paint_);
    }
    HDC Dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_;
    HDC dc_ = 0;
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

ProgressRenderer::ProgressRenderer(ProgressLineTable& lines, std::atomic<double>& position, bool percentMode)
    : FLineTable(lines),
      FPosition(position),
      FPercentMode(percentMode),
      FImage(std::make_unique<TBitmap>()),
      FBackground(std::make_unique<TBitmap>()),
      FTextImage(std::make_unique<TBitmap>()),
      FBarImage(std::make_unique<TBitmap>()) {}

ProgressRenderer::~ProgressRenderer() = default;

void ProgressRenderer::LockCanvases() {
    FImage->Canvas().Lock();
    FBackground->Canvas().Lock();
    FTextImage->Canvas().Lock();
    FBarImage->Canvas().Lock();
}

void ProgressRenderer::UnlockCanvases() {
    FImage->Canvas().Unlock();
    FBackground->Canvas().Unlock();
    FTextImage->Canvas().Unlock();
    FBarImage->Canvas().Unlock();
}

std::int32_t ProgressRenderer::LayoutLines(std::int32_t windowWidth) {
    LockCanvases();
    ScopeExit unlock([this] { UnlockCanvases(); });
    auto lines = FLineTable.Lock();

    const int width = windowWidth - kTextSideMargins;
    TCanvas& canvas = FTextImage->Canvas();
    FTextImage->SetHeight(0);
    int total = 0;
    for (TStringInfo& line : FLineTable.Lines()) {
        SelectFont(canvas, line);
        TRect extent = Rect(0, 0, width, 0);
        canvas.DrawText(line.Text, extent, DT_CALCRECT | (line.WordWrap ? DT_WORDBREAK : 0));
        line.TextHeight = extent.Bottom;
        total += line.TextHeight;
    }

    FTextImage->SetSize(width, total);
    canvas.Brush = TBrush{FLineTable.TextBackground(), TBrushStyle::bsSolid};
    canvas.FillRect(Rect(0, 0, width, total));
    int top = 0;
    for (const TStringInfo& line : FLineTable.Lines()) {
        SelectFont(canvas, line);
        TRect place = Rect(0, top, width, top + line.TextHeight);
        canvas.DrawText(line.Text, place, AlignmentFlag(line.Alignment) | (line.WordWrap ? DT_WORDBREAK : 0));
        top += line.TextHeight;
    }

    return FTextImage->Height() > 0 ? FTextImage->Height() + kWindowExtraHeight : -1;
}

void ProgressRenderer::DrawBackground(std::int32_t width, std::int32_t height) {
    LockCanvases();
    ScopeExit unlock([this] { UnlockCanvases(); });

    FImage->SetSize(0, 0);
    FBackground->SetSize(0, 0);
    FImage->SetSize(width, height);
    TCanvas& canvas = FImage->Canvas();
    canvas.Brush = TBrush{clBtnFace, TBrushStyle::bsSolid};
    canvas.Rectangle(0, 0, width, height);
    FBackground->Assign(*FImage);
    if (FTextImage->Height() > 0) FBackground->Canvas().Draw(kTextLeft, kTextTop, *FTextImage);
}

std::string ProgressRenderer::ElapsedText(double startTime, double now) {
    const std::int64_t totalSeconds = std::llround(ElapsedDays(startTime, now) * MSecsPerDay) / 1000;
    const TFormatSettings& settings = DefaultFormatSettings();
    // Hours keep the locale's style (with or without a leading zero) and count on past a day.
    const std::string hoursToken = AsciiLower(settings.LongTimeFormat);
    const bool twoDigitHours = hoursToken.find("hh") != std::string::npos;
    const std::string separator(1, settings.TimeSeparator);
    return Format(twoDigitHours ? "%.2d%s%.2d%s%.2d" : "%d%s%.2d%s%.2d",
                  {totalSeconds / 3600, separator, (totalSeconds / 60) % 60, separator, totalSeconds % 60});
}

void ProgressRenderer::RenderFrame(HWND window, std::int32_t width, std::int32_t height, bool buttonVisible) {
    LockCanvases();
    // The paint request goes out on every path, so the window shows whatever
    // the frame holds, and only then are the canvases given back.
    ScopeExit paintAndUnlock([this, window] {
        try {
            if (window != 0) SendMessage(window, WM_PROGRESS_PAINT, reinterpret_cast<WPARAM>(this), 0);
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
        const int left = buttonVisible ? kTimeSideMargin : width - canvas.TextWidth(text) - kTimeSideMargin;
        canvas.TextOut(left, height - kTimeAboveBottom, text);
    }
    FImage->Canvas().Draw(kBarLeft, height - kBarAboveBottom, *FBarImage);
}

void ProgressRenderer::PaintImage(HWND window) {
    PaintScope paint(window);
    if (paint.Dc() == 0 || FImage->Empty()) return;
    DrawBitmap(paint.Dc(), 0, 0, *FImage);
}

}  // namespace detail
