#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/windows/WinTypes.h"
#include "progress/ProgressViewer.h"

class TAdditionalThread;

namespace detail {

class ProgressLineTable;
class ProgressRenderer;

// The thread of a viewer's progress window: it makes the window and its cancel
// button, lays the lines out again when they change, draws a frame every
// ProgressFramePeriod ms, answers the window's messages and removes the window
// when asked to stop. The caller's thread only sets requests and stop signals.
class ProgressWindowThread {
public:
    ProgressWindowThread(TProgressViewer& viewer, ProgressLineTable& lines, ProgressRenderer& renderer,
                         bool AShowCancelButton, TWorkProc AWorkProc);
    ~ProgressWindowThread();
    ProgressWindowThread(const ProgressWindowThread&) = delete;
    ProgressWindowThread& operator=(const ProgressWindowThread&) = delete;

    // Notes the foreground window and starts the thread; call once.
    void Start();
    // See TProgressViewer::Finish and Terminate.
    void Finish();
    void Terminate();

    // The window, 0 while there is none. Thread-safe.
    HWND Window() const { return FWindowPublished.load(); }
    // Width and button visibility, applied by the thread within one frame. Thread-safe.
    void SetRequestedWidth(std::int32_t width);
    void SetRequestedButtonVisible(bool visible);

    // True once the user has cancelled. Thread-safe.
    bool Cancelled() const noexcept { return FCancelled.load(); }
    // Called in this thread on every cancel. Thread-safe.
    void SetOnCancel(TCancelEvent handler);
    // Marks the viewer cancelled and calls its OnCancel, swallowing what that raises.
    void DoCancel();

    // Lays the lines out, fits the window's height to them and draws the
    // background; for a holder of the line lock.
    void LayoutAndDrawBackground();
    // Draws one frame and has the window show it.
    void DrawFrame();

    // Where the window stands and how big it is, and the window that had the
    // foreground at Start. For diagnostics and tests.
    std::int32_t Top() const { return FTop; }
    std::int32_t Width() const { return FWidth; }
    std::int32_t Height() const { return FHeight; }
    HWND PrevForeground() const { return FPrevForeground; }

private:
    void Execute();
    void ApplyRequests();
    void CreateProgressWindow();
    void DestroyProgressWindow();
    void PumpMessages();
    void RefreshButton();
    void ShowButtonIfVisible();
    void SetWindowSize(std::int32_t width, std::int32_t height);
    void PlaceWindow(std::int32_t width, std::int32_t height);
    bool WaitFrame();

    TProgressViewer& FViewer;
    ProgressLineTable& FLineTable;
    ProgressRenderer& FRenderer;
    std::int32_t FLeft = 0;
    std::int32_t FTop = 0;
    std::int32_t FWidth = 450;
    std::int32_t FHeight = 70;
    HWND FWindow = 0;
    HWND FButton = 0;
    HWND FPrevForeground = 0;
    std::unique_ptr<TAdditionalThread> FWorker;

    std::mutex FSizeLock;  // the caller's requests, read by this thread each frame
    std::int32_t FRequestedWidth = 450;
    bool FRequestedButtonVisible = true;
    bool FButtonVisible = true;

    std::atomic<bool> FCancelled{false};
    TCancelEvent FOnCancel;
    std::mutex FOnCancelLock;  // the caller assigns FOnCancel while this thread may read it

    std::atomic<bool> FTerminated{false};
    std::mutex FStopLock;  // with FStopSignal, wakes the thread early on a stop request
    std::condition_variable FStopSignal;
    std::atomic<HWND> FWindowPublished{0};
    bool FFinished = false;
    std::thread FThread;
};

}  // namespace detail
