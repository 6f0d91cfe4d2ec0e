/*
 * Keeps each thread's windows, message queue and X connection, plus one process-wide directory
 * that maps a window to its owner's queue. Add enters a window in the thread's map and in the
 * directory; Remove takes it and its descendants out of both. Another thread posts through QueueOf
 * and Push, and Take hands the waiting messages out.
 */
#include "platform/windows/posix/ThreadWindows.h"

#include <algorithm>
#include <vector>

namespace detail {
namespace {

// Which thread's queue receives the messages posted to a window.
struct QueueDirectory {
    std::mutex lock;
    // Weak, so an entry here does not keep the queue of a finished thread alive.
    std::map<HWND, std::weak_ptr<MessageQueue>> queues;
};

QueueDirectory& Directory() {
    static QueueDirectory directory;
    return directory;
}

}  // namespace

void MessageQueue::Push(const MSG& msg) {
    std::lock_guard guard(lock_);
    messages_.push_back(msg);
}

// `accept` runs with lock_ held, so it must not use this queue; `msg` stays unchanged when nothing
// matches.
bool MessageQueue::Take(MSG& msg, const std::function<bool(const MSG&)>& accept, bool remove) {
    std::lock_guard guard(lock_);
    auto found = std::find_if(messages_.begin(), messages_.end(), accept);
    if (found == messages_.end()) return false;
    msg = *found;
    if (remove) messages_.erase(found);
    return true;
}

ThreadWindows::~ThreadWindows() {
    std::vector<HWND> topLevel;
    // Handles are copied first because DestroyWindow erases from windows_; children go with their
    // top-level window.
    for (auto& [handle, record] : windows_)
        if (record.parent == 0) topLevel.push_back(handle);
    for (HWND handle : topLevel) DestroyWindow(handle);
    connection_.reset();
}

XConnection* ThreadWindows::Connection() {
    if (connection_ && connection_->Broken()) connection_.reset();
    if (!connection_) connection_ = XConnection::Open();
    return connection_.get();
}

WindowRecord* ThreadWindows::Find(HWND window) {
    auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : &found->second;
}

WindowRecord& ThreadWindows::Add(WindowRecord record) {
    {
        std::lock_guard guard(Directory().lock);
        Directory().queues[record.handle] = queue_;
    }
    HWND handle = record.handle;
    return windows_.insert_or_assign(handle, std::move(record)).first->second;
}

void ThreadWindows::Remove(HWND window) {
    // Collected before anything is erased: IsWithin climbs through the parents' records, so
    // erasing a parent first would cut off its children.
    std::vector<HWND> doomed;
    for (auto& [handle, record] : windows_)
        if (IsWithin(handle, window)) doomed.push_back(handle);
    {
        std::lock_guard guard(Directory().lock);
        for (HWND handle : doomed) Directory().queues.erase(handle);
    }
    for (HWND handle : doomed) windows_.erase(handle);
    if (windows_.empty()) connection_.reset();
}

bool ThreadWindows::IsWithin(HWND window, HWND ancestor) {
    for (WindowRecord* record = Find(window); record != nullptr; record = Find(record->parent))
        if (record->handle == ancestor) return true;
    return false;
}

ThreadWindows& CurrentThread() {
    thread_local ThreadWindows state;
    return state;
}

// Null for an unknown window or one whose queue is gone; otherwise the result keeps the queue
// alive while the caller posts.
std::shared_ptr<MessageQueue> QueueOf(HWND window) {
    std::lock_guard guard(Directory().lock);
    auto found = Directory().queues.find(window);
    return found == Directory().queues.end() ? nullptr : found->second.lock();
}

std::uint32_t SystemColorPixel(int index) {
    switch (index) {
        case COLOR_BTNFACE:
            return 0xF0F0F0;
        case COLOR_WINDOW:
            return 0xFFFFFF;
        default:
            return 0xFFFFFF;
    }
}

}  // namespace detail
