/*
 * Ties together the three parts of a viewer and forwards the public calls to them. Texts, styles
 * and line defaults go to the line table, while cancelling, window requests and shutdown go to the
 * window thread. The renderer is built on the line table and on the viewer's own position, so a
 * new position reaches it without a call. Create must be used to get a viewer, since it also
 * starts the thread.
 */
#include "progress/ProgressViewer.h"

#include "progress/detail/ProgressLineTable.h"
#include "progress/detail/ProgressRegistry.h"
#include "progress/detail/ProgressRenderer.h"
#include "progress/detail/ProgressWindowThread.h"

std::unique_ptr<TProgressViewer> TProgressViewer::Create(const std::string& ACaption, bool APercentMode,
                                                         bool AShowCancelButton, TWorkProc AWorkProc) {
    // Checked before anything is built, so a refusal leaves nothing to undo.
    if (!ProgressWindowClassRegistered)
        throw EProgressException(std::string("Класс окна визуализации \"") + ProgressWindowClassName +
                                 "\" не зарегистрирован!");
    // The constructor is private, which rules out make_unique. Should Start throw, the pointer
    // destroys the viewer and so calls Finish, which therefore has to cope with a thread that
    // never started.
    std::unique_ptr<TProgressViewer> viewer(
        new TProgressViewer(ACaption, APercentMode, AShowCancelButton, std::move(AWorkProc)));
    // The window thread starts only once the object is complete.
    viewer->FWindowThread->Start();
    return viewer;
}

// Members are built in the order the class declares them, not the order written here. FPosition
// and FLineTable must stay declared before FRenderer, and all of them before FWindowThread,
// because each later part is given references to earlier ones.
TProgressViewer::TProgressViewer(const std::string& ACaption, bool APercentMode, bool AShowCancelButton,
                                 TWorkProc AWorkProc)
    : FLineTable(std::make_unique<detail::ProgressLineTable>(ACaption)),
      FRenderer(std::make_unique<detail::ProgressRenderer>(*FLineTable, FPosition, APercentMode)),
      FWindowThread(std::make_unique<detail::ProgressWindowThread>(
          *this, *FLineTable, *FRenderer, AShowCancelButton, std::move(AWorkProc))) {}

// Finishing in the body means the thread is stopped while every member still exists. The members
// then go in reverse order, the window thread first and the line table last.
TProgressViewer::~TProgressViewer() {
    Finish();
}

void TProgressViewer::Finish() {
    FWindowThread->Finish();
}

void TProgressViewer::Terminate() {
    FWindowThread->Terminate();
}

void TProgressViewer::SetString(std::int32_t AId, const std::string& AText, std::uint8_t AAlignment,
                                bool AWordWrap, std::uint32_t AFontColor, std::uint8_t AFontStyle,
                                std::int32_t AFontSize, const std::string& AFontName) {
    FLineTable->SetString(AId, AText, AAlignment, AWordWrap, AFontColor, AFontStyle, AFontSize, AFontName);
}

void TProgressViewer::ChangeStringParams(std::int32_t AId, const std::vector<std::uint8_t>& AParams,
                                         const std::vector<TProgressValue>& AValues) {
    FLineTable->ChangeStringParams(AId, AParams, AValues);
}

void TProgressViewer::SetCaption(const std::string& ACaption) {
    FLineTable->SetCaption(ACaption);
}

void TProgressViewer::CheckCancel() const {
    // Cancelling takes effect only where the caller polls: work between two calls runs on. The
    // message is read from the shared setting at the moment of the throw.
    if (Cancelled()) throw EProgressCancelByUser(ProgressCancelledText);
}

bool TProgressViewer::Cancelled() const noexcept {
    return FWindowThread->Cancelled();
}

void TProgressViewer::SetOnCancel(TCancelEvent handler) {
    FWindowThread->SetOnCancel(std::move(handler));
}

void TProgressViewer::SetDefaultFontColor(std::uint32_t color) {
    FLineTable->SetDefaultFontColor(color);
}

void TProgressViewer::SetDefaultFontSize(std::int32_t size) {
    FLineTable->SetDefaultFontSize(size);
}

void TProgressViewer::SetDefaultFontStyle(std::uint8_t style) {
    FLineTable->SetDefaultFontStyle(style);
}

void TProgressViewer::SetDefaultFontName(std::string name) {
    FLineTable->SetDefaultFontName(std::move(name));
}

void TProgressViewer::SetTextBackground(std::uint32_t color) {
    FLineTable->SetTextBackground(color);
}

void TProgressViewer::SetRequestedWidth(std::int32_t width) {
    // The width goes to the window thread rather than being applied here, because a window may be
    // changed only by the thread that made it.
    FWindowThread->SetRequestedWidth(width);
}

void TProgressViewer::SetRequestedButtonVisible(bool visible) {
    FWindowThread->SetRequestedButtonVisible(visible);
}

HWND TProgressViewer::Window() const {
    return FWindowThread->Window();
}
