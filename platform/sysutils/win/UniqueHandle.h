#pragma once

#include <utility>

#include "platform/sysutils/win/WinApi.h"

// Owns one handle of the Windows kernel (a mutex, a process, a pipe end) and closes it when it goes;
// a null handle stands for none (for files use TFileHandle, whose none is INVALID_HANDLE_VALUE).
// Movable, not copyable. The Windows twin of TUniqueFd.
class TUniqueHandle {
public:
    explicit TUniqueHandle(HANDLE handle = nullptr) noexcept : handle_(handle) {}
    TUniqueHandle(TUniqueHandle&& other) noexcept : handle_(other.Release()) {}
    TUniqueHandle& operator=(TUniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~TUniqueHandle() { Reset(); }
    TUniqueHandle(const TUniqueHandle&) = delete;
    TUniqueHandle& operator=(const TUniqueHandle&) = delete;

    HANDLE Get() const noexcept { return handle_; }
    bool Valid() const noexcept { return handle_ != nullptr; }
    HANDLE Release() noexcept { return std::exchange(handle_, nullptr); }
    void Reset(HANDLE handle = nullptr) noexcept {
        if (handle_ != nullptr) CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_;
};
