/*
 * Keeps the table of child roles, runs the one a command line names, and writes the child's
 * messages to standard output.
 */
#include <cstdio>
#include <map>
#include <string>

#include "tests/support/system/TestChild.h"

namespace {

std::map<std::string, TTestChildRole>& Roles() {
    // Created on first use, because registrations run before main, in no fixed order between
    // source files.
    static std::map<std::string, TTestChildRole> roles;
    return roles;
}

}  // namespace

TTestChildRoleRegistration::TTestChildRoleRegistration(const char* name, TTestChildRole role) {
    Roles()[name] = role;
}

std::optional<int> RunTestChildRole(const std::vector<std::string>& commandLine) {
    if (commandLine.size() < 3 || commandLine[1] != kTestChildRoleOption) return std::nullopt;
    const auto found = Roles().find(commandLine[2]);
    if (found == Roles().end()) {
        std::fprintf(stderr, "No test child role %s\n", commandLine[2].c_str());
        return 125;
    }
    return found->second(std::vector<std::string>(commandLine.begin() + 3, commandLine.end()));
}

void ReportToParent(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    // Output into a pipe is buffered in blocks; unflushed, the line would stay in the child while
    // the parent waits.
    std::fflush(stdout);
}

void SignalReady() {
    ReportToParent("ready");
}
