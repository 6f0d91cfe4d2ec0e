#pragma once

#include <memory>

namespace detail {

// Keeps the process's handling of Ctrl+C and the requests to end across a call into the client
// library. On Linux, on its first attachment the library takes SIGINT and SIGTERM for a shutdown
// of its connections of its own and then lets the process run on: a program told to end would
// stay, with its connections gone. The process's own handling (by default, ending) comes back
// when the guard goes; the server rolls back whatever an ended process left uncommitted. Guards
// of several threads follow one another: one saving while another's call has the library's
// handlers in place would bring those back for good. On Windows the library takes no console
// events, and the guard keeps nothing.
class TKeptSignalHandlers {
public:
    TKeptSignalHandlers();
    ~TKeptSignalHandlers();
    TKeptSignalHandlers(const TKeptSignalHandlers&) = delete;
    TKeptSignalHandlers& operator=(const TKeptSignalHandlers&) = delete;

private:
    // The handling saved, and this guard's turn among the threads.
    struct TSaved;
    std::unique_ptr<TSaved> saved_;
};

}  // namespace detail
