#include "progress/detail/AdditionalThread.h"

#include <chrono>

TAdditionalThread::TAdditionalThread(TProgressViewer& viewer, TWorkProc workProc)
    : FViewer(&viewer), FWorkProc(std::move(workProc)) {}

TAdditionalThread::~TAdditionalThread() {
    Terminate();
    if (FThread.joinable()) FThread.join();
}

void TAdditionalThread::Start() {
    if (!FThread.joinable()) FThread = std::thread([this] { Execute(); });
}

void TAdditionalThread::Terminate() {
    {
        std::lock_guard guard(FStopLock);
        FTerminated = true;
    }
    FStopSignal.notify_all();
}

void TAdditionalThread::Execute() {
    try {
        if (FWorkProc) FWorkProc(*FViewer);
    } catch (...) {
        // A failed procedure ends the work; the viewer goes on and stops this thread as usual.
    }
    FWorkDone = true;
    // Idle in steps of 50 ms until the stop request, as the window thread expects.
    std::unique_lock lock(FStopLock);
    while (!FTerminated) FStopSignal.wait_for(lock, std::chrono::milliseconds(50));
}
