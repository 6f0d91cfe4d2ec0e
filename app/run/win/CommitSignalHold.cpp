#include "app/run/CommitSignalHold.h"

// Windows has no signals that end a program at once. Its console events (Ctrl+C, a closed console
// window, logging off) reach only programs with a console, and the one such program that commits,
// the console program, handles every one of them itself: it lets the run roll back or finish its
// commit before it ends (app/console/win/InterruptFlag.cpp). The windowed program has no console.
// So there is nothing to hold back here.

TCommitSignalHold::TCommitSignalHold() noexcept = default;

TCommitSignalHold::~TCommitSignalHold() = default;
