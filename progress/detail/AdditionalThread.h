#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "progress/ProgressViewer.h"

// Runs a viewer's work procedure beside the window, then idles until it is
// asked to stop. Created suspended; the window thread starts it once the
// window exists. Its owner waits for it when it goes, so the procedure never
// outlives the viewer it was given.
// Kept for callers that pass a work procedure to Create; the program itself does not use it.
class TAdditionalThread {
public:
    TAdditionalThread(TProgressViewer& viewer, TWorkProc workProc);
    // Asks the thread to stop and waits for it.
    ~TAdditionalThread();
    TAdditionalThread(const TAdditionalThread&) = delete;
    TAdditionalThread& operator=(const TAdditionalThread&) = delete;

    // Starts the thread; later calls do nothing.
    void Start();
    // Asks the thread to stop once the work procedure has returned. Thread-safe.
    void Terminate();
    // True once the work procedure has ended, normally or by an exception.
    bool WorkDone() const { return FWorkDone.load(); }

private:
    void Execute();

    TProgressViewer* FViewer;
    TWorkProc FWorkProc;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FWorkDone{false};
    std::mutex FStopLock;
    std::condition_variable FStopSignal;
    std::thread FThread;
};
