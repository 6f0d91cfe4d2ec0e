#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/console/ConsoleCommand.h"

// The console's command line.
struct TConsoleOptions {
    TConsoleCommand Command = TConsoleCommand::Check;
    std::string Host;
    std::string Port;
    std::string Database;
    bool Yes = false;
    bool Quiet = false;
    bool AskPassword = false;
    std::string Report;    // empty: no report
    std::string Stations;  // empty: the one station of Host, Port and Database
    int Jobs = 2;
};

// Reads the command line (argv[0] included) into `options`. Answers --help (which names
// `logFileName`, the log the program writes) and --version on `out` with status 0, and a wrong
// command line with one Russian sentence on `err` and status 2; nothing when the command is to
// run. Every value is checked here, before anything connects.
std::optional<int> ParseConsoleOptions(const std::vector<std::string>& arguments,
                                       const std::string& logFileName, TConsoleOptions& options,
                                       std::ostream& out, std::ostream& err);
