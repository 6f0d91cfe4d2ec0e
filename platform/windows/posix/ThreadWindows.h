#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/windows/Windows.h"
#include "platform/windows/posix/XConnection.h"

namespace detail {

// What the layer keeps of one window.
struct WindowRecord {
    HWND handle = 0;
    HWND parent = 0;
    WNDPROC proc = nullptr;
    std::string className;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    std::string title;
    RECT bounds;  // screen (top-level) or parent (child) coordinates
    bool visible = false;
    bool needsPaint = false;
    bool focusOnMap = false;  // take the keyboard focus once the server maps it
    bool pressed = false;     // a button held down by the mouse
    // What the class's window procedure keeps for this window (a button's drawn
    // face); released with the record, whenever and however the window goes.
    std::shared_ptr<void> classData;
};

// The messages waiting for one thread; other threads may post into it.
class MessageQueue {
public:
    void Push(const MSG& msg);
    // Takes (or copies) the first message that `accept` accepts.
    bool Take(MSG& msg, const std::function<bool(const MSG&)>& accept, bool remove);

private:
    std::mutex lock_;
    std::deque<MSG> messages_;
};

// The windowing state of the calling thread: its connection, its windows and
// its queue. Dies with the thread; its windows and connection go with it.
class ThreadWindows {
public:
    ~ThreadWindows();

    // The thread's connection, opened on first use; nullptr without a display.
    XConnection* Connection();
    // The connection only if one is open already.
    XConnection* OpenConnection() const { return connection_.get(); }
    WindowRecord* Find(HWND window);
    WindowRecord& Add(WindowRecord record);
    // Forgets a window and its children; closes the connection with the last window.
    void Remove(HWND window);
    std::map<HWND, WindowRecord>& Windows() { return windows_; }
    MessageQueue& Queue() { return *queue_; }
    // True when `window` is `ancestor` or lies inside it.
    bool IsWithin(HWND window, HWND ancestor);

private:
    std::unique_ptr<XConnection> connection_;
    std::map<HWND, WindowRecord> windows_;
    std::shared_ptr<MessageQueue> queue_ = std::make_shared<MessageQueue>();

    friend std::shared_ptr<MessageQueue> QueueOf(HWND window);
};

// The calling thread's state.
ThreadWindows& CurrentThread();
// Sets the calling thread's last error and returns `result`.
template <class T>
T Fail(int error, T result) {
    SetLastError(error);
    return result;
}

// The queue of the thread that owns `window`, for posting from anywhere.
std::shared_ptr<MessageQueue> QueueOf(HWND window);

// Looks up a registered class by name (case-insensitive); false when unknown.
bool FindClass(const std::string& name, WNDCLASS& found);

// Reads every event the server has sent and turns it into messages or state.
void ReadServerEvents(ThreadWindows& thread);

// Resolves a system colour index (COLOR_...) to 0x00RRGGBB for the server.
std::uint32_t SystemColorPixel(int index);

}  // namespace detail
