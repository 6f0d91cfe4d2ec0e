/*
 * Starts the test program again as a child and controls it with signals, reading its standard
 * output through a pipe. ReadLine and WaitReady take from one buffer, so each line is handed out
 * once, in order. Join and Suspend record the exit code when they find the child ended; after that
 * no signal is sent, since the system may give the pid to another process.
 */
#include "tests/support/system/TestChild.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "platform/files/posix/UniqueFd.h"
#include "tests/support/process/ChildProcess.h"

struct TTestChild::TImpl {
    pid_t pid = -1;
    TUniqueFd output;      // the read end of the child's standard output
    std::string buffered;  // read but not yet handed out
    std::optional<int> exitCode;
};

TTestChild::TTestChild(const std::string& role, const std::vector<std::string>& arguments)
    : impl_(std::make_unique<TImpl>()) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    impl_->output.Reset(ends[0]);
    // Closed when the constructor returns, leaving the child's copy, so that reading ends once the
    // child is gone.
    TUniqueFd writeEnd(ends[1]);
    // Names the file of the running program, whatever the current folder is.
    std::vector<std::string> commandLine = {"/proc/self/exe", kTestChildRoleOption, role};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    TChildStreams streams;
    streams.Copy(writeEnd.Get(), STDOUT_FILENO);
    impl_->pid = SpawnChild(commandLine, streams);
}

TTestChild::~TTestChild() {
    if (impl_->exitCode) return;
    // SIGKILL also ends a suspended child, so the Join after it does not hang.
    Kill();
    Join();
}

std::optional<std::string> TTestChild::ReadLine() {
    for (;;) {
        // With "ready\nab" buffered, "ready" is returned and "ab" stays until the rest of its line
        // arrives.
        const auto end = impl_->buffered.find('\n');
        if (end != std::string::npos) {
            std::string line = impl_->buffered.substr(0, end);
            impl_->buffered.erase(0, end + 1);
            return line;
        }
        char block[256];
        const ssize_t got = read(impl_->output.Get(), block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        impl_->buffered.append(block, static_cast<size_t>(got));
    }
}

bool TTestChild::WaitReady() {
    // Uses up the line it reads. At the end of the output there is no value, which compares
    // unequal.
    return ReadLine() == "ready";
}

int TTestChild::Join() {
    // The system gives the status once, so it is kept for later calls.
    if (!impl_->exitCode) impl_->exitCode = WaitForChild(impl_->pid);
    return *impl_->exitCode;
}

void TTestChild::Kill() {
    if (!impl_->exitCode) kill(impl_->pid, SIGKILL);
}

bool TTestChild::Suspend() {
    if (impl_->exitCode || kill(impl_->pid, SIGSTOP) != 0) return false;
    // Stopped only once the system says so: the signal alone may not have arrived yet.
    int status = 0;
    pid_t got;
    do {
        // WUNTRACED makes waitpid report a stop as well as an end; a stopped child can still be
        // waited for later.
        got = waitpid(impl_->pid, &status, WUNTRACED);
    } while (got < 0 && errno == EINTR);
    if (got == impl_->pid && WIFSTOPPED(status)) return true;
    // It ended instead: keep its exit code for Join.
    if (got == impl_->pid) impl_->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

void TTestChild::Resume() {
    if (!impl_->exitCode) kill(impl_->pid, SIGCONT);
}

std::vector<std::string> TestProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}
