#pragma once

// The window program's answer to a command line, as the tests of both systems read it.

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/install/CommandLine.h"

struct TAnswer {
    std::optional<int> ExitCode;
    std::string Out;
    std::string Err;
};

inline TAnswer Answer(const std::vector<std::string>& arguments,
                      const TInstallEnvironment& environment = {}) {
    std::ostringstream out, err;
    const auto exitCode = AnswerCommandLine(arguments, environment, out, err);
    return {exitCode, out.str(), err.str()};
}
