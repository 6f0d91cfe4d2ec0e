#pragma once

#include <utility>

// Owns one file descriptor (a file, a socket, a pipe end, a shared memory object) and closes it when
// it goes; -1 stands for none. Movable, not copyable.
class TUniqueFd {
public:
    explicit TUniqueFd(int fd = -1) noexcept : fd_(fd) {}
    TUniqueFd(TUniqueFd&& other) noexcept : fd_(other.Release()) {}
    TUniqueFd& operator=(TUniqueFd&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~TUniqueFd() { Reset(); }
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;

    // The descriptor, still owned; -1 when none.
    int Get() const noexcept { return fd_; }
    // True while a descriptor is owned.
    bool Valid() const noexcept { return fd_ >= 0; }
    // Hands the descriptor over to the caller, who closes it from then on.
    int Release() noexcept { return std::exchange(fd_, -1); }
    // Closes the owned descriptor, if any, and takes fd instead.
    void Reset(int fd = -1) noexcept;

private:
    int fd_;
};
