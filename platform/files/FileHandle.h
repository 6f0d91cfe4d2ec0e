#pragma once

#include <cstdint>
#include <utility>

// Owns one open file of the system (a file descriptor on Linux, a file handle on Windows) and closes
// it when it goes; kNone stands for none. Movable, not copyable.
class TFileHandle {
public:
    // The descriptor or the handle's value.
    using TValue = std::intptr_t;
    // No file; the value both systems use for a failed open.
    static constexpr TValue kNone = -1;

    explicit TFileHandle(TValue value = kNone) noexcept : value_(value) {}
    TFileHandle(TFileHandle&& other) noexcept : value_(other.Release()) {}
    TFileHandle& operator=(TFileHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~TFileHandle() { Reset(); }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    // The file, still owned; kNone when none.
    TValue Get() const noexcept { return value_; }
    // True while a file is owned.
    bool Valid() const noexcept { return value_ != kNone; }
    // Hands the file over to the caller, who closes it from then on.
    TValue Release() noexcept { return std::exchange(value_, kNone); }
    // Closes the owned file, if any, and takes value instead.
    void Reset(TValue value = kNone) noexcept;

private:
    TValue value_;
};
