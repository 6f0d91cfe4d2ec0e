#pragma once

// What the console does with a station: `check` finds the rows and always rolls back;
// `restore` saves them once confirmed.
enum class TConsoleCommand { Check, Restore };

// How a restoration is confirmed on the console.
struct TConsolePolicy {
    TConsoleCommand Command = TConsoleCommand::Check;
    bool Yes = false;       // --yes: saves without asking
    bool Terminal = false;  // standard input is a terminal: the user may be asked
    bool Print = true;      // the messages go to standard output (a single station)
    bool Table = true;      // so does the table of every row found (kept in memory until then)
};
