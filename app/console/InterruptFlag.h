#pragma once

#include <memory>
#include <string>

// Ctrl+C (SIGINT), SIGTERM and SIGHUP (a terminal or SSH session that goes away) for the
// console: while it lives, each of them sets a flag instead of ending the process, so that the
// run can roll back and close its connection, the summary and the report can be written and
// the program can end with the status of the signal. Installed before the first connection, it
// stays in force over attaching (the database layer keeps the process's handlers). A prompt waits
// through WaitForInput, which a signal ends. The first signal decides the status. One at a time.
class TInterruptFlag {
public:
    TInterruptFlag();
    ~TInterruptFlag();
    TInterruptFlag(const TInterruptFlag&) = delete;
    TInterruptFlag& operator=(const TInterruptFlag&) = delete;

    // True once one of the signals has come. Thread-safe.
    static bool Raised();
    // The program's status after the signal: 129 (SIGHUP), 130 (SIGINT), 143 (SIGTERM); 130 when
    // none has come. Thread-safe.
    static int ExitStatus();
    // What ended the run, in the user's words ("Прервано пользователем!" for Ctrl+C). Thread-safe.
    static std::string Reason();
    // Waits until the descriptor `fd` has something to read; false when one of the signals came
    // first, also just before the call, and whichever thread took it.
    static bool WaitForInput(int fd);

private:
    // The process's handling of the signals before, given back at the end.
    struct TSaved;
    std::unique_ptr<TSaved> FSaved;
};
