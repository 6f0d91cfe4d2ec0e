#include "tests/support/firebird/FirebirdTool.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/posix/UniqueFd.h"
#include "platform/sysutils/Exception.h"
#include "tests/support/process/ChildProcess.h"

namespace {

// The input as an unnamed in-memory file, rewound, for the child's standard
// input: no pipe to feed, so no deadlock and no broken pipe when isql stops early.
TUniqueFd InputFile(const std::string& program, const std::string& script) {
    TUniqueFd fd(memfd_create("isql-script", MFD_CLOEXEC));
    if (fd.Get() < 0) ThrowCannotRun(program, "memfd_create", errno);
    for (size_t done = 0; done < script.size();) {
        ssize_t n = ::write(fd.Get(), script.data() + done, script.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowCannotRun(program, "write", errno);
        done += static_cast<size_t>(n);
    }
    if (::lseek(fd.Get(), 0, SEEK_SET) != 0) ThrowCannotRun(program, "lseek", errno);
    return fd;
}

std::string ReadAll(int fd) {
    std::string output;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return output;
        output.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

TToolResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& input, const std::vector<std::string>& variables) {
    TUniqueFd inputFile = InputFile(program, input);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) ThrowCannotRun(program, "pipe", errno);
    TUniqueFd readEnd(ends[0]);
    TUniqueFd writeEnd(ends[1]);

    TChildStreams streams;
    streams.Copy(inputFile.Get(), STDIN_FILENO)
        .Copy(writeEnd.Get(), STDOUT_FILENO)
        .Copy(writeEnd.Get(), STDERR_FILENO);
    std::vector<std::string> commandLine{program};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    const pid_t pid = SpawnChild(commandLine, streams, EnvironmentWith(variables));
    writeEnd.Reset();  // the child holds the only write end now, so EOF means it ended

    TToolResult result;
    result.output = ReadAll(readEnd.Get());
    result.exitCode = WaitForChild(pid);
    return result;
}

TToolResult RunFirebirdTool(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& input, const std::string& password) {
    try {
        // Under a locale that is not UTF-8 (POSIX, as a login without LANG has it) isql drops the
        // Cyrillic letters of its UTF-8 input.
        return RunProgram(program, arguments, input,
                          {"ISC_USER=SYSDBA", "ISC_PASSWORD=" + password, "LC_ALL=C.UTF-8"});
    } catch (const Exception& failure) {
        throw Exception(failure.Message() + " (is firebird3.0-utils installed?)");
    }
}

TToolResult RunIsql(const std::string& script, const std::string& password) {
    return RunFirebirdTool("isql-fb", {"-q", "-b", "-ch", "UTF8"}, script, password);
}
