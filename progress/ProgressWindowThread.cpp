/*
 * Runs the progress window on a thread of its own, which creates, pumps, draws and destroys it,
 * since Windows delivers a window's messages to the thread that created it. Requested width and
 * button visibility wait under FSizeLock until the loop takes them over. A pass then handles
 * messages, redoes an invalid layout, renders a frame and waits for the next one or for the stop
 * signal. The worker, if there is one, starts after the window creation and is told to stop before
 * the window goes.
 */
#include <pthread.h>

#include <algorithm>
#include <chrono>

#include "platform/datetime/DateTime.h"
#include "platform/graphics/Bitmap.h"
#include "platform/windows/Windows.h"
#include "progress/detail/AdditionalThread.h"
#include "progress/detail/ProgressRegistry.h"
#include "progress/ProgressViewer.h"

namespace {

constexpr int kMinWidth = 225;
constexpr int kMinHeight = 70;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 25;

// The cancel button's corner in a window of the given size.
int ButtonLeft(int windowWidth) {
    // At the minimum width of 225 this gives 105, so the 100 wide button ends 20 short of the
    // right edge.
    return windowWidth - 120;
}
int ButtonTop(int windowHeight) {
    return windowHeight - 30;
}

// Ends painting and gives the device context back on every path.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window) {
        // BeginPaint clears the pending update region, while drawing uses the context from GetDC,
        // which is not clipped to that region.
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

}  // namespace

void TProgressViewer::Execute() {
    pthread_setname_np(pthread_self(), "ProgressWindow");  // finds the thread in tools and /proc
    try {
        // Taken over before the window exists, so that it is created at the requested size.
        ApplyRequests();
        CreateProgressWindow();
        FStartTime = Now();  // a full date-time, so a run past midnight counts on
        if (FWorker) FWorker->Start();
        while (!FTerminated) {
            ApplyRequests();
            PumpMessages();
            {
                std::lock_guard guard(FLinesLock);
                if (!FLayoutValid) {
                    try {
                        LayoutLines();
                        DrawBackground();
                    } catch (...) {
                        // A failed layout is tried again only after the lines or the size change.
                    }
                    // Still under FLinesLock, so a change made under the same lock falls before
                    // the layout or after this store and is not lost.
                    FLayoutValid = true;
                }
            }
            if (FWindow != 0) {
                try {
                    RenderFrame();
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

bool TProgressViewer::WaitFrame() {
    std::unique_lock lock(FStopLock);
    // The predicate is tested before the first wait and after every wake-up, so an earlier stop
    // request returns at once and a spurious wake-up does not shorten the frame.
    return FStopSignal.wait_for(lock, std::chrono::milliseconds(ProgressFramePeriod),
                                [this] { return FTerminated.load(); });
}

void TProgressViewer::CreateProgressWindow() {
    FWindow = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ProgressWindowClassName, "ProgressWnd",
                             WS_POPUP | WS_VISIBLE, FLeft, FTop, FWidth, FHeight, 0, 0);
    // The loop goes on without a window: nothing is drawn, but the worker still runs.
    if (FWindow == 0) return;
    ShowWindow(FWindow, SW_SHOW);
    FWindowPublished = FWindow;
    RegisterWindow(FWindow, this);
    FButton = CreateWindowEx(0, BUTTON_CLASS, ProgressCancelButtonText.c_str(), WS_CHILD, ButtonLeft(FWidth),
                             ButtonTop(FHeight), kButtonWidth, kButtonHeight, FWindow, 0);
    ShowButtonIfVisible();
}

void TProgressViewer::ShowButtonIfVisible() {
    if (FButton == 0 || !FButtonVisible) return;
    ShowWindow(FButton, SW_SHOW);
    UpdateWindow(FButton);
}

void TProgressViewer::DestroyProgressWindow() {
    if (FWindow == 0) return;
    ShowWindow(FWindow, SW_HIDE);
    // Sends WM_DESTROY to the window and its button, once each, before they go.
    DestroyWindow(FWindow);
    UnregisterWindow(FWindow);
    FWindow = 0;
    FButton = 0;
    FWindowPublished = 0;
}

void TProgressViewer::ApplyRequests() {
    std::lock_guard guard(FSizeLock);
    // A request below the minimum stays different from FWidth, so this call repeats every frame;
    // 100 becomes 225 in SetWindowSize, which then returns early.
    if (FRequestedWidth != FWidth) SetWindowSize(FRequestedWidth, -1);
    if (FButtonVisible != FRequestedButtonVisible) {
        if (FButton != 0) ShowWindow(FButton, FRequestedButtonVisible ? SW_SHOW : SW_HIDE);
        FButtonVisible = FRequestedButtonVisible;
    }
}

void TProgressViewer::PumpMessages() {
    MSG msg;
    while (FWindow != 0 && PeekMessage(msg, FWindow, PM_REMOVE)) DispatchMessage(msg);
}

void TProgressViewer::RefreshButton() {
    if (FButton == 0) return;
    InvalidateRect(FButton, nullptr, false);
    // Dispatches the button's paint message now instead of in the next pass.
    PumpMessages();
}

void TProgressViewer::SetWindowSize(std::int32_t width, std::int32_t height) {
    if (height == -1) height = FHeight;
    if (width == -1) width = FWidth;
    height = std::max(height, kMinHeight);
    width = std::max(width, kMinWidth);
    if (height == FHeight && width == FWidth) return;
    // Must come first: the calls below use the FLeft, FTop, FWidth and FHeight it sets.
    PlaceWindow(width, height);
    if (FWindow != 0) SetWindowPos(FWindow, HWND_TOPMOST, FLeft, FTop, width, height, SWP_SHOWWINDOW);
    if (FButton != 0) {
        SetWindowPos(FButton, HWND_TOP, ButtonLeft(FWidth), ButtonTop(FHeight), kButtonWidth, kButtonHeight,
                     SWP_HIDEWINDOW);
        ShowButtonIfVisible();
    }
    FLayoutValid = false;
}

void TProgressViewer::PlaceWindow(std::int32_t width, std::int32_t height) {
    RECT area;
    GetWorkArea(area);
    FHeight = height;
    FWidth = width;
    // For a work area from 0 to 1920 with its bottom at 1040, a 225 by 70 window gets left 847 and
    // top 870.
    FLeft = (area.right - area.left - width) / 2;
    FTop = area.bottom - height - 100;
}

void TProgressViewer::PaintImage(HWND window) {
    PaintScope paint(window);
    if (paint.Dc() == 0 || !FImage || FImage->Empty()) return;
    const TPixelBuffer pixels = FImage->PixelBuffer();
    SetDIBitsToDevice(paint.Dc(), 0, 0, pixels.Width, pixels.Height, pixels.Data, pixels.Stride);
}
