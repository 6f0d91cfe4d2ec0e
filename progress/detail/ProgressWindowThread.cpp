/*
 * Runs a progress window from a thread of its own, where Execute creates the window, loops over
 * frames and removes the window at the end. Callers leave a width, a button state or a cancel
 * handler under a mutex, and the loop picks up the size and button requests at its next pass. A
 * size change clears the line table's layout flag, which makes the same pass lay the lines out and
 * redraw the background before the frame. Start must come before Finish, which stops the loop,
 * joins the thread and then releases the worker.
 */
#include "progress/detail/ProgressWindowThread.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>

#include "platform/datetime/DateTime.h"
#include "platform/windows/Windows.h"
#include "progress/detail/AdditionalThread.h"
#include "progress/detail/ProgressLineTable.h"
#include "progress/detail/ProgressRegistry.h"
#include "progress/detail/ProgressRenderer.h"

namespace detail {
namespace {

constexpr int kMinWidth = 225;
constexpr int kMinHeight = 70;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 25;

// The cancel button's corner in a window of the given size.
int ButtonLeft(int windowWidth) {
    // At the default width of 450 the button spans 330 to 430, which leaves 20 free on its right.
    return windowWidth - 120;
}
int ButtonTop(int windowHeight) {
    // At height 70 the button spans 40 to 65, inside even the lowest window that SetWindowSize
    // allows.
    return windowHeight - 30;
}

}  // namespace

ProgressWindowThread::ProgressWindowThread(TProgressViewer& viewer, ProgressLineTable& lines,
                                           ProgressRenderer& renderer, bool AShowCancelButton,
                                           TWorkProc AWorkProc)
    : FViewer(viewer),
      FLineTable(lines),
      FRenderer(renderer),
      FRequestedButtonVisible(AShowCancelButton),
      FButtonVisible(AShowCancelButton) {
    // Fills FLeft and FTop from the default size, since CreateProgressWindow reads them even if no
    // resize ever happens.
    PlaceWindow(FWidth, FHeight);
    // An empty procedure leaves FWorker null. Otherwise the worker is only built here; Execute
    // starts it once window creation has been tried.
    if (AWorkProc) FWorker = std::make_unique<TAdditionalThread>(viewer, std::move(AWorkProc));
}

ProgressWindowThread::~ProgressWindowThread() {
    Finish();
}

void ProgressWindowThread::Start() {
    // Taken here rather than by the constructor: only a viewer whose window thread
    // runs hands the foreground back when it finishes.
    FPrevForeground = GetForegroundWindow();
    FThread = std::thread([this] { Execute(); });
}

void ProgressWindowThread::Finish() {
    // The destructor calls this too, so a second call must not join or set the foreground again.
    if (FFinished) return;
    FFinished = true;
    const HWND previous = FPrevForeground;
    Terminate();
    if (FThread.joinable()) FThread.join();
    // The worker is waited for, so that its procedure never uses a released viewer.
    FWorker.reset();
    if (previous != 0) SetForegroundWindow(previous);
}

void ProgressWindowThread::Terminate() {
    {
        // Setting the flag under the lock that WaitFrame holds while testing it keeps the
        // notification from falling between its test and its sleep, which would cost a whole frame
        // period.
        std::lock_guard guard(FStopLock);
        FTerminated = true;
    }
    FStopSignal.notify_all();
}

void ProgressWindowThread::SetRequestedWidth(std::int32_t width) {
    std::lock_guard guard(FSizeLock);
    FRequestedWidth = width;
}

void ProgressWindowThread::SetRequestedButtonVisible(bool visible) {
    std::lock_guard guard(FSizeLock);
    FRequestedButtonVisible = visible;
}

void ProgressWindowThread::SetOnCancel(TCancelEvent handler) {
    std::lock_guard guard(FOnCancelLock);
    FOnCancel = std::move(handler);
}

void ProgressWindowThread::DoCancel() {
    FCancelled = true;
    TCancelEvent handler;
    {
        std::lock_guard guard(FOnCancelLock);
        // The handler runs from a copy with the lock released, so it may itself call SetOnCancel
        // without a deadlock.
        handler = FOnCancel;
    }
    if (!handler) return;
    try {
        handler(FViewer);
    } catch (...) {
        // A failing handler must not end the window thread; the cancel stands.
    }
}

void ProgressWindowThread::LayoutAndDrawBackground() {
    // An empty text block gives -1, which SetWindowSize takes as "keep the height". The resize
    // comes first because the background is drawn at the resulting size.
    SetWindowSize(-1, FRenderer.LayoutLines(FWidth));
    FRenderer.DrawBackground(FWidth, FHeight);
}

void ProgressWindowThread::DrawFrame() {
    FRenderer.RenderFrame(FWindow, FWidth, FHeight, FButtonVisible);
}

void ProgressWindowThread::Execute() {
    pthread_setname_np(pthread_self(), "ProgressWindow");  // finds the thread in tools and /proc
    try {
        // Applied before creation, so the window opens at the requested width and the button in
        // its requested state.
        ApplyRequests();
        CreateProgressWindow();
        FRenderer.SetStartTime(Now());  // a full date-time, so a run past midnight counts on
        if (FWorker) FWorker->Start();
        while (!FTerminated) {
            ApplyRequests();
            PumpMessages();
            {
                auto lines = FLineTable.Lock();
                if (!FLineTable.LayoutValid()) {
                    try {
                        LayoutAndDrawBackground();
                    } catch (...) {
                        // A failed layout is tried again only after the lines or the size change.
                    }
                    // Set after the layout, because a height change inside it clears the flag
                    // through SetWindowSize; set earlier, the flag would stay cleared and cause
                    // another layout in the next frame.
                    FLineTable.SetLayoutValid(true);
                }
            }
            if (FWindow != 0) {
                try {
                    DrawFrame();
                } catch (...) {
                    // The next frame tries again.
                }
            }
            RefreshButton();
            WaitFrame();
        }
    } catch (...) {
        // Nothing may leave the thread; the window is removed below all the same.
    }
    if (FWorker) FWorker->Terminate();
    DestroyProgressWindow();
}

bool ProgressWindowThread::WaitFrame() {
    std::unique_lock lock(FStopLock);
    // The full period is waited after the frame's work, so frames come slightly further apart than
    // ProgressFramePeriod. The predicate ends the wait at once if the stop came before it.
    return FStopSignal.wait_for(lock, std::chrono::milliseconds(ProgressFramePeriod),
                                [this] { return FTerminated.load(); });
}

void ProgressWindowThread::CreateProgressWindow() {
    FWindow = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ProgressWindowClassName, "ProgressWnd",
                             WS_POPUP | WS_VISIBLE, FLeft, FTop, FWidth, FHeight, 0, 0);
    // Without a window the loop still runs, and so does the worker; drawing, messages and the
    // button are skipped.
    if (FWindow == 0) return;
    ShowWindow(FWindow, SW_SHOW);
    FWindowPublished = FWindow;
    RegisterWindow(FWindow, this);
    // Created without WS_VISIBLE, so it stays hidden until ShowButtonIfVisible finds that it is
    // wanted.
    FButton = CreateWindowEx(0, BUTTON_CLASS, ProgressCancelButtonText.c_str(), WS_CHILD, ButtonLeft(FWidth),
                             ButtonTop(FHeight), kButtonWidth, kButtonHeight, FWindow, 0);
    ShowButtonIfVisible();
}

void ProgressWindowThread::ShowButtonIfVisible() {
    if (FButton == 0 || !FButtonVisible) return;
    ShowWindow(FButton, SW_SHOW);
    UpdateWindow(FButton);
}

void ProgressWindowThread::DestroyProgressWindow() {
    if (FWindow == 0) return;
    ShowWindow(FWindow, SW_HIDE);
    // Sends WM_DESTROY to the window and its button, once each, before they go.
    DestroyWindow(FWindow);
    // Unregistered only after DestroyWindow, so the window is still registered while WM_DESTROY is
    // handled.
    UnregisterWindow(FWindow);
    FWindow = 0;
    FButton = 0;
    FWindowPublished = 0;
}

void ProgressWindowThread::ApplyRequests() {
    std::lock_guard guard(FSizeLock);
    // A request below kMinWidth never equals FWidth, so it gets here every frame; SetWindowSize
    // raises it to the minimum and returns early once that width is in place.
    if (FRequestedWidth != FWidth) SetWindowSize(FRequestedWidth, -1);
    if (FButtonVisible != FRequestedButtonVisible) {
        if (FButton != 0) ShowWindow(FButton, FRequestedButtonVisible ? SW_SHOW : SW_HIDE);
        FButtonVisible = FRequestedButtonVisible;
    }
}

void ProgressWindowThread::PumpMessages() {
    MSG msg;
    while (FWindow != 0 && PeekMessage(msg, FWindow, PM_REMOVE)) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
}

void ProgressWindowThread::RefreshButton() {
    if (FButton == 0) return;
    InvalidateRect(FButton, nullptr, false);
    // Pumps again so that the repaint just asked for is handled in this frame rather than after
    // the wait.
    PumpMessages();
}

// A -1 keeps that dimension, and both are then raised to the minimum: (-1, 40) on a 450 by 70
// window stays 450 by 70 and returns without touching the layout.
void ProgressWindowThread::SetWindowSize(std::int32_t width, std::int32_t height) {
    if (height == -1) height = FHeight;
    if (width == -1) width = FWidth;
    height = std::max(height, kMinHeight);
    width = std::max(width, kMinWidth);
    if (height == FHeight && width == FWidth) return;
    PlaceWindow(width, height);
    if (FWindow != 0) SetWindowPos(FWindow, HWND_TOPMOST, FLeft, FTop, width, height, SWP_SHOWWINDOW);
    if (FButton != 0) {
        // Moved while hidden, then shown again only if FButtonVisible is set, so a resize never
        // reveals a button that was turned off.
        SetWindowPos(FButton, HWND_TOP, ButtonLeft(FWidth), ButtonTop(FHeight), kButtonWidth, kButtonHeight,
                     SWP_HIDEWINDOW);
        ShowButtonIfVisible();
    }
    FLineTable.SetLayoutValid(false);
}

void ProgressWindowThread::PlaceWindow(std::int32_t width, std::int32_t height) {
    RECT area;
    GetWorkArea(area);
    FHeight = height;
    FWidth = width;
    // Centred across the work area, with the bottom edge 100 above its lower edge: for an area of
    // 1920 by 1040 at the origin, a 450 by 70 window gets left 735 and top 870.
    FLeft = (area.right - area.left - width) / 2;
    FTop = area.bottom - height - 100;
}

}  // namespace detail
