#pragma once

#include <signal.h>

#include <array>
#include <mutex>

namespace detail {

// Keeps the process's handling of SIGINT and SIGTERM across a call into the client library.
// On its first attachment the library takes both signals for a shutdown of its connections of
// its own and then lets the process run on: a program told to end would stay, with its
// connections gone. The process's own handling (by default, ending) comes back when the
// guard goes; the server rolls back whatever an ended process left uncommitted. Guards of
// several threads follow one another: one saving while another's call has the library's
// handlers in place would bring those back for good.
class TKeptSignalHandlers {
public:
    TKeptSignalHandlers();
    ~TKeptSignalHandlers();
    TKeptSignalHandlers(const TKeptSignalHandlers&) = delete;
    TKeptSignalHandlers& operator=(const TKeptSignalHandlers&) = delete;

private:
    static constexpr std::array<int, 2> kSignals{SIGINT, SIGTERM};
    static std::mutex& Turn();
    std::lock_guard<std::mutex> turn_{Turn()};
    std::array<struct sigaction, kSignals.size()> saved_{};
};

}  // namespace detail
