#pragma once

#include <signal.h>

// Ctrl+C for the console: while it lives, SIGINT sets a flag instead of ending the process, so
// that the run can roll back and close its connection first. Installed before the first
// connection, it stays in force over attaching (the database layer keeps the process's
// handlers). A blocking read (the confirmation prompt) returns early when the signal comes.
class TInterruptFlag {
public:
    TInterruptFlag();
    ~TInterruptFlag();
    TInterruptFlag(const TInterruptFlag&) = delete;
    TInterruptFlag& operator=(const TInterruptFlag&) = delete;

    // True once SIGINT has come. Thread-safe.
    static bool Raised();

private:
    struct sigaction FSaved {};
};
