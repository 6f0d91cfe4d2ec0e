#include "progress/ProgressViewer.h"

#include "platform/graphics/Bitmap.h"
#include "platform/windows/Windows.h"
#include "progress/detail/AdditionalThread.h"
#include "progress/detail/ProgressRegistry.h"

namespace {

constexpr std::uint32_t kDefaultColor = 0x20000000;  // clDefault: no colour given
constexpr std::uint32_t kBlack = 0;
constexpr std::uint8_t kBold = 1;
constexpr std::uint8_t kStyleNotGiven = 15;
constexpr std::uint8_t kCentred = 2;

}  // namespace

std::unique_ptr<TProgressViewer> TProgressViewer::Create(const std::string& ACaption, bool APercentMode,
                                                         bool AShowCancelButton, TWorkProc AWorkProc) {
    if (!ProgressWindowClassRegistered)
        throw EProgressException(std::string("Класс окна визуализации \"") + ProgressWindowClassName +
                                 "\" не зарегистрирован!");
    std::unique_ptr<TProgressViewer> viewer(
        new TProgressViewer(ACaption, APercentMode, AShowCancelButton, std::move(AWorkProc)));
    // Taken here rather than by the constructor: only a viewer whose window thread
    // runs hands the foreground back when it finishes.
    viewer->FPrevForeground = GetForegroundWindow();
    // The window thread starts only once the object is complete.
    viewer->FThread = std::thread([self = viewer.get()] { self->Execute(); });
    return viewer;
}

TProgressViewer::TProgressViewer(const std::string& ACaption, bool APercentMode, bool AShowCancelButton,
                                 TWorkProc AWorkProc)
    : FPercentMode(APercentMode),
      FImage(std::make_unique<TBitmap>()),
      FBackground(std::make_unique<TBitmap>()),
      FTextImage(std::make_unique<TBitmap>()),
      FBarImage(std::make_unique<TBitmap>()),
      FRequestedButtonVisible(AShowCancelButton),
      FButtonVisible(AShowCancelButton) {
    PlaceWindow(FWidth, FHeight);
    SetCaption(ACaption.empty() ? " " : ACaption);
    SetString(-1, ProgressTitleText, kCentred, false, kBlack, kBold, 12, ProgressDefaultFontName);
    SetString(1000, " ", kCentred, false, kBlack, kBold, 8, "");
    SetString(1001, ProgressWaitText1, kCentred, false, kBlack, kBold, 10, ProgressDefaultFontName);
    SetString(1002, ProgressWaitText2, kCentred, false, kBlack, kBold, 10, ProgressDefaultFontName);
    if (AWorkProc) FWorker = std::make_unique<TAdditionalThread>(*this, std::move(AWorkProc));
}

TProgressViewer::~TProgressViewer() {
    Finish();
}

void TProgressViewer::Finish() {
    if (FFinished) return;
    FFinished = true;
    const HWND previous = FPrevForeground;
    Terminate();
    if (FThread.joinable()) FThread.join();
    // The worker is waited for, so that its procedure never uses a released viewer.
    FWorker.reset();
    if (previous != 0) SetForegroundWindow(previous);
}

void TProgressViewer::Terminate() {
    {
        std::lock_guard guard(FStopLock);
        FTerminated = true;
    }
    FStopSignal.notify_all();
}

int TProgressViewer::IndexOfLine(std::int32_t AId) const {
    for (std::size_t i = 0; i < FLines.size(); ++i)
        if (FLines[i].Id == AId) return static_cast<int>(i);
    return -1;
}

void TProgressViewer::SortLines() {
    const int count = static_cast<int>(FLines.size());
    for (int i = 0; i < count - 1; ++i)
        for (int j = count - 1; j > i; --j)
            if (FLines[i].Id > FLines[j].Id) std::swap(FLines[i], FLines[j]);
}

void TProgressViewer::SetString(std::int32_t AId, const std::string& AText, std::uint8_t AAlignment,
                                bool AWordWrap, std::uint32_t AFontColor, std::uint8_t AFontStyle,
                                std::int32_t AFontSize, const std::string& AFontName) {
    std::lock_guard guard(FLinesLock);
    int index = IndexOfLine(AId);
    if (index < 0) {
        FLines.emplace_back();
        index = static_cast<int>(FLines.size()) - 1;
    }
    if (AFontColor == kDefaultColor)
        AFontColor = FDefaultFontColor != kDefaultColor ? FDefaultFontColor : ProgressDefaultFontColor;
    if (AFontSize == -1) AFontSize = FDefaultFontSize != -1 ? FDefaultFontSize : ProgressDefaultFontSize;
    if (AFontStyle == kStyleNotGiven)
        AFontStyle = FDefaultFontStyle != kStyleNotGiven ? FDefaultFontStyle : ProgressDefaultFontStyle;
    TStringInfo& line = FLines[index];
    line.Id = AId;
    line.Text = AText;
    line.Alignment = AAlignment;
    line.WordWrap = AWordWrap;
    line.FontName = !AFontName.empty()          ? AFontName
                    : !FDefaultFontName.empty() ? FDefaultFontName
                                                : ProgressDefaultFontName;
    line.FontSize = AFontSize;
    line.FontStyle = AFontStyle;
    line.FontColor = AFontColor;
    SortLines();
    FLayoutValid = false;
}

void TProgressViewer::SetCaption(const std::string& ACaption) {
    std::lock_guard guard(FLinesLock);
    FCaption = ACaption;
    if (IndexOfLine(0) < 0)
        SetString(0, ACaption, kCentred, false, kBlack, kBold, 14, "");
    else
        ChangeStringParams(0, {spText}, {TProgressValue(ACaption)});
}

void TProgressViewer::CheckCancel() const {
    if (FCancelled) throw EProgressCancelByUser(ProgressCancelledText);
}

void TProgressViewer::SetOnCancel(TCancelEvent handler) {
    std::lock_guard guard(FOnCancelLock);
    FOnCancel = std::move(handler);
}

void TProgressViewer::SetTextBackground(std::uint32_t color) {
    std::lock_guard guard(FLinesLock);
    FTextBackground = color;
    FLayoutValid = false;
}

void TProgressViewer::SetRequestedWidth(std::int32_t width) {
    std::lock_guard guard(FSizeLock);
    FRequestedWidth = width;
}

void TProgressViewer::SetRequestedButtonVisible(bool visible) {
    std::lock_guard guard(FSizeLock);
    FRequestedButtonVisible = visible;
}
