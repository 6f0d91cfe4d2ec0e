#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/install/InstallEnvironment.h"

// Exit status of a command line the program does not understand.
inline constexpr int kUsageExitCode = 2;

// Answers the command line (the arguments after the program's name) before any window opens:
// "--version" and "--help" print to `out` and give 0; any other argument, or more than one, gives a
// short usage error on `err` and kUsageExitCode. Nothing when there are no arguments: the program
// opens its window. Needs no display.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments,
                                     const TInstallEnvironment& environment, std::ostream& out,
                                     std::ostream& err);
