/*
 * Runs a program with a pipe each for its output and its errors, and with a deadline. RunProgram
 * starts the child with the changed environment, then empties both pipes as data comes, so that
 * the child cannot block on a full one. The exit code is collected after both have closed. At the
 * deadline the child is killed instead, and what was read so far is returned.
 */
#include "tests/support/system/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string_view>

#include "platform/files/posix/UniqueFd.h"
#include "tests/support/process/ChildProcess.h"

extern char** environ;

namespace {

// The caller's environment with the changes made.
std::vector<std::string> ChangedEnvironment(const std::vector<TEnvironmentChange>& changes) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry(*variable);
        bool changed = false;
        for (const auto& [name, value] : changes) changed = changed || entry.starts_with(name + "=");
        if (!changed) environment.emplace_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value) environment.push_back(name + "=" + *value);
    return environment;
}

// Reads what is there on `fd` into `into`; false at its end.
bool Drain(int fd, std::string& into) {
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // Interrupted before anything was read: not the end, so the caller polls again.
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
}

}  // namespace

TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<TEnvironmentChange>& changes, std::chrono::milliseconds timeout) {
    int out[2], err[2];
    // O_CLOEXEC keeps the original pipe ends out of the child, which has only the copies made
    // below.
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    TUniqueFd outRead(out[0]), outWrite(out[1]);
    if (pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    TUniqueFd errRead(err[0]), errWrite(err[1]);
    TChildStreams streams;
    streams.Open(STDIN_FILENO, "/dev/null", O_RDONLY)
        .Copy(outWrite.Get(), STDOUT_FILENO)
        .Copy(errWrite.Get(), STDERR_FILENO);
    std::vector<std::string> commandLine = {program};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    const pid_t pid = SpawnChild(commandLine, streams, ChangedEnvironment(changes));
    // The parent must give up its own write ends: while one is open, reading never reaches the end
    // and the loop would run until the deadline.
    outWrite.Reset();
    errWrite.Reset();

    TProgramRun run;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool outOpen = true, errOpen = true;
    while ((outOpen || errOpen) && std::chrono::steady_clock::now() < deadline) {
        // poll skips a descriptor of -1, so a pipe that has ended does not wake the loop again and
        // again.
        pollfd waits[2] = {{outOpen ? outRead.Get() : -1, POLLIN, 0},
                           {errOpen ? errRead.Get() : -1, POLLIN, 0}};
        // Waits 50 ms at most, so the deadline is checked even when the program is silent.
        if (poll(waits, 2, 50) <= 0) continue;
        // Any event counts, not just POLLIN: a closed pipe with nothing left in it reports only
        // POLLHUP.
        if (waits[0].revents != 0) outOpen = Drain(outRead.Get(), run.Out);
        if (waits[1].revents != 0) errOpen = Drain(errRead.Get(), run.Err);
    }
    if (outOpen || errOpen) {
        kill(pid, SIGKILL);
        // Collects the killed child so that no zombie is left; its code is not used.
        WaitForChild(pid);
        return run;
    }
    run.ExitCode = WaitForChild(pid);
    return run;
}
