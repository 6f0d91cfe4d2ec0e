#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Runs another program to its end, the same on both systems: standard input empty, standard output
// and error read apart as the bytes the program wrote (redirected: no terminal, no console).

// A variable to set (a value) or to remove (nothing) for the program.
using TEnvironmentChange = std::pair<std::string, std::optional<std::string>>;

// What the program did.
struct TProgramRun {
    int ExitCode = -1;  // -1 when it was ended at the deadline
    std::string Out;
    std::string Err;
};

// Runs `program` (a full name, UTF-8) with `arguments` after its name (UTF-8; on Windows given on a
// UTF-16 command line), in the caller's environment with `changes` made, and ends it after
// `timeout`. Throws std::runtime_error when it cannot be started.
TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<TEnvironmentChange>& changes = {},
                       std::chrono::milliseconds timeout = std::chrono::minutes(1));
