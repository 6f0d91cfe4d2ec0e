#pragma once

#include <memory>
#include <string>

// Ctrl+C and the requests to end, for the console: while it lives, each of them sets a flag instead
// of ending the process, so that the run can roll back and close its connection, the summary and
// the report can be written and the program can end with the status of the request. On Linux these
// are SIGINT (Ctrl+C), SIGTERM and SIGHUP (a terminal or SSH session that goes away); on Windows
// Ctrl+C and Ctrl+Break (as SIGINT), a closed console window, logging off and shutting down (as
// SIGHUP: Windows ends the process a few seconds later, so it waits for the run meanwhile).
// Installed before the first connection, it stays in force over attaching (the database layer
// keeps the process's handlers). A prompt's read (TerminalInput.h) ends when one comes. The first
// decides the status. One at a time; the system's parts in posix/ and win/.
class TInterruptFlag {
public:
    TInterruptFlag();
    ~TInterruptFlag();
    TInterruptFlag(const TInterruptFlag&) = delete;
    TInterruptFlag& operator=(const TInterruptFlag&) = delete;

    // True once one of them has come. Thread-safe.
    static bool Raised();
    // The program's status after it: 129 (SIGHUP; on Windows a closed console or the session's
    // end), 130 (Ctrl+C), 143 (SIGTERM); 130 when none has come. Thread-safe.
    static int ExitStatus();
    // What ended the run, in the user's words ("Прервано пользователем!" for Ctrl+C). Thread-safe.
    static std::string Reason();

private:
    // The process's handling before, given back at the end.
    struct TSaved;
    std::unique_ptr<TSaved> FSaved;
};
