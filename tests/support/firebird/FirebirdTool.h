#pragma once

#include <string>
#include <vector>

// What one run of a Firebird tool printed (standard output and error together, in
// the order written) and its exit code.
struct TToolResult {
    int exitCode = -1;
    std::string output;
};

// Runs `program` with `arguments` and `input` on its standard input, in the
// caller's environment with `variables` ("NAME=value") set over it, so that
// secrets stay off the command line. Throws Exception when it cannot be started.
TToolResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& input, const std::vector<std::string>& variables);

// Runs a Firebird command-line tool (isql-fb, fbsvcmgr) with `arguments`
// and `input` on its standard input, as SYSDBA with `password`, which goes to
// the tool through its environment, never its command line. Throws Exception
// when the tool cannot be started.
TToolResult RunFirebirdTool(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& input, const std::string& password);

// Runs isql-fb on `script` as SYSDBA with the connection character set UTF8,
// stopping at the first failing statement.
TToolResult RunIsql(const std::string& script, const std::string& password);
