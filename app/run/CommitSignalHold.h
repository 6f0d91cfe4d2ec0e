#pragma once

// While one lives, SIGINT, SIGTERM and SIGHUP wait where they would end the program at once
// (their default handling, as in the window): the first that comes is delivered when the last
// hold goes, once what it guards (a commit and the log line that tells of it) is done, so that
// the commit is never abandoned midway and its outcome is on record. A program that handles
// them itself (the console) keeps its own handling. Thread-safe: holds of several threads overlap.
class TCommitSignalHold {
public:
    TCommitSignalHold() noexcept;
    // Lets a signal that came meanwhile take its effect.
    ~TCommitSignalHold();
    TCommitSignalHold(const TCommitSignalHold&) = delete;
    TCommitSignalHold& operator=(const TCommitSignalHold&) = delete;
};
