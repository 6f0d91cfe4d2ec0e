#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace detail {

// A wrong command line found by the console's own checks, with its Russian sentence, which is
// shown as it stands.
class EConsoleUsage : public CLI::ParseError {
public:
    explicit EConsoleUsage(std::string message);
};

// The sentence that tells what was wrong with `arguments` (the command line after the program's
// name) when parsing it on `app` failed with `failure`. CLI11's own errors are told by their kind,
// with the options and arguments concerned read from `app` after the parse, never from CLI11's
// English message; an EConsoleUsage is told as it stands.
std::string UsageErrorSentence(const CLI::App& app, const CLI::Error& failure,
                               const std::vector<std::string>& arguments);

}  // namespace detail
