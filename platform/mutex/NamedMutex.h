#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// How a wait for a named mutex ended.
enum class TWaitResult {
    wrSignaled,   // taken
    wrAbandoned,  // taken; its previous holder died while holding it
    wrTimeout,    // not taken: another holder kept it for the whole time given
    wrError,      // not taken
};

// A recursive mutex shared by every process of the machine under one name, open to every user: on Linux
// kept in POSIX shared memory, on Windows the system's own mutex object. A holder that dies leaves it
// abandoned: the next waiter takes it. The thread that holds it may take it again, through this or
// another handle, and releases it as often as it took it. One handle may be used by several threads.
class TNamedMutex {
public:
    // Opens the mutex of that name, creating it when it does not exist yet. A name that begins with
    // "Global\" is machine-wide; any other name belongs to the current user (Linux) or logon session
    // (Windows). Returns nullptr and sets errorCode (a system error code, see SystemError.h) when the
    // object cannot be had (it never waits for the mutex's holder): among others ERROR_ACCESS_DENIED
    // for an object this user may not open, and on Linux ERROR_TIMEOUT for one whose set-up another
    // opener keeps from finishing (stopped, or never letting go) for about a second. Any name is
    // allowed.
    static std::unique_ptr<TNamedMutex> Create(std::string_view name, int& errorCode);

    ~TNamedMutex();
    TNamedMutex(const TNamedMutex&) = delete;
    TNamedMutex& operator=(const TNamedMutex&) = delete;

    // Waits without a time limit until the calling thread holds the mutex. A holder that died lets
    // the wait end; one that is stopped (SIGSTOP, a suspended process on Windows) or never releases
    // it does not: use WaitFor wherever another user's process may hold it.
    TWaitResult Wait();
    // Waits at most the given milliseconds (0: one try; below 0: without a limit) until the calling
    // thread holds the mutex; wrTimeout when another holder kept it for the whole time.
    TWaitResult WaitFor(std::int32_t milliseconds);
    // Gives up one level of the calling thread's ownership; false when it held none through this handle.
    bool Release();

    // The name of the system object behind the mutex (a shared memory object on Linux).
    const std::string& ObjectName() const;

private:
    struct TImpl;
    explicit TNamedMutex(std::unique_ptr<TImpl> impl);
    std::unique_ptr<TImpl> impl_;
};

// Win32-style surface over TNamedMutex, for code written against it.
inline std::unique_ptr<TNamedMutex> CreateMutexA(std::string_view name, int& errorCode) {
    return TNamedMutex::Create(name, errorCode);
}

// The system object name used for a mutex name. Linux: a shared memory object name, encoded so that
// it holds no "/" beyond the leading one and stays within the system's name length. Windows: the name
// itself where the system takes it, otherwise encoded the same way after its "Global\" prefix.
std::string NamedMutexObjectName(std::string_view mutexName);
