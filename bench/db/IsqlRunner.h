#pragma once

#include <string>

// Runs isql-fb on a script file against a database, with its output thrown
// away; the password travels in the environment, off the command line.
// Throws Exception when isql-fb cannot start or fails.
void RunIsqlDiscardingOutput(const std::string& database, const std::string& password,
                             const std::string& scriptFile);
