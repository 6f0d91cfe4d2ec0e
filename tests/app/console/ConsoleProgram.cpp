/*
 * Runs a copy of the console program in a temporary folder, feeds it keys or signals and gathers
 * what it writes. A start connects it to two pipes or to a pseudo-terminal; for a job, a forked
 * shell stands in between and sends the job's pid and later its wait status through one more pipe.
 * WaitExit reads the output and polls for the end in turn, so that the program does not hang on a
 * full pipe, and makes one number of the wait status. FPid is positive from a start until WaitExit
 * sees the end, so one program must be waited for before the next is started.
 */
#include "tests/app/console/ConsoleProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/text/Cp1251.h"

extern char** environ;

namespace {

// A death by a signal stays apart from every exit status (a shell's 128 + signal would not).
int ExitStatusOf(int status) {
    // A program killed by SIGTERM gives 1015, one that handles it and exits with 143 gives 143.
    // The waits here do not ask for stops, so a status is either an exit or a death.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// Reads what is there on `fd` into `into`; false at its end.
bool Drain(int fd, std::string& into) {
    char buffer[4096];
    // One read of at most 4096 bytes, which blocks when nothing is there; the callers poll first.
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // An error counts as the end too: on Linux the master side of a pseudo-terminal fails with EIO
    // once the last program has closed the other side.
    if (got <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
}

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    // -1 marks a closed descriptor. It makes a second call harmless, and poll skips negative
    // descriptors, which ReadPipes relies on.
    fd = -1;
}

}  // namespace

TConsoleProgram::TConsoleProgram() {
    // mkdtemp needs the six X at the end and writes the real name over them, so the string must be
    // writable.
    std::string pattern = (std::filesystem::temp_directory_path() / "raruduz-console-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    FFolder = pattern;
    std::filesystem::copy_file(RARUDUZ_CONSOLE_EXECUTABLE, FFolder / "raruduz");
}

TConsoleProgram::~TConsoleProgram() {
    if (FPid > 0) {
        kill(FPid, SIGKILL);
        // Only a child of the test can be waited for; a job is the shell's child.
        if (FShellPid < 0) waitpid(FPid, nullptr, 0);
    }
    if (FShellPid > 0) {
        kill(FShellPid, SIGKILL);
        waitpid(FShellPid, nullptr, 0);
    }
    CloseFd(FMaster);
    CloseFd(FOutPipe);
    CloseFd(FErrPipe);
    CloseFd(FJobStatus);
    // With an error code the removal does not throw, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
}

void TConsoleProgram::SetEnvironment(const std::string& name, const std::string& value) {
    FEnvironment.push_back(name + "=" + value);
}

std::vector<char*> TConsoleProgram::Environment(std::vector<std::string>& storage) const {
    for (char** variable = environ; *variable; ++variable) storage.emplace_back(*variable);
    storage.insert(storage.end(), FEnvironment.begin(), FEnvironment.end());
    std::vector<char*> pointers;
    // The pointers lead into the strings of `storage`, so they are taken once it is complete:
    // growing it could move the strings. The caller keeps it alive until exec.
    for (auto& variable : storage) pointers.push_back(variable.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<char*> TConsoleProgram::Arguments(const std::vector<std::string>& arguments,
                                              std::vector<std::string>& storage) const {
    storage = {(FFolder / "raruduz").string()};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (auto& argument : storage) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return pointers;
}

int TConsoleProgram::Run(const std::vector<std::string>& arguments) {
    Start(arguments);
    return WaitExit(std::chrono::hours(1));
}

void TConsoleProgram::Start(const std::vector<std::string>& arguments, TClosedStreams closed) {
    std::vector<std::string> argumentStorage, environmentStorage;
    std::vector<char*> argv = Arguments(arguments, argumentStorage);
    std::vector<char*> envp = Environment(environmentStorage);
    int out[2], err[2];
    // The flag closes these ends at exec, while the copies that dup2 makes lack it and stay open
    // as the program's streams.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make pipes");
    FPid = fork();
    if (FPid == 0) {
        // Reading standard input meets its end at once, and it is not a terminal.
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // Set in the child, so the test's own files keep their limit.
        if (FFileSizeLimit > 0) {
            // An ignored signal stays ignored across exec: the write fails with EFBIG instead.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{FFileSizeLimit, FFileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached only if exec failed; 127 is what a shell gives then. _exit skips the exit
        // handlers and stream buffers copied from the test.
        _exit(127);
    }
    // While the test held a writing end itself, reading would never meet the end of the pipe.
    close(out[1]);
    close(err[1]);
    FOut.clear();
    FErr.clear();
    FOutPipe = out[0];
    FErrPipe = err[0];
    if (closed.Out) CloseFd(FOutPipe);
    if (closed.Err) CloseFd(FErrPipe);
}

bool TConsoleProgram::ReadPipes(std::chrono::milliseconds wait) {
    pollfd fds[2] = {{FOutPipe, POLLIN, 0}, {FErrPipe, POLLIN, 0}};
    if (FOutPipe < 0 && FErrPipe < 0) return false;
    // Silence within `wait` is not the end, so the caller goes on.
    if (poll(fds, 2, static_cast<int>(wait.count())) <= 0) return true;
    for (pollfd& fd : fds) {
        // A pipe closed by its writer may report a hang-up without POLLIN, so any event leads to a
        // read, which then finds the end.
        if (fd.fd < 0 || fd.revents == 0) continue;
        int& own = &fd == &fds[0] ? FOutPipe : FErrPipe;
        if (!Drain(own, &fd == &fds[0] ? FOut : FErr)) CloseFd(own);
    }
    return FOutPipe >= 0 || FErrPipe >= 0;
}

bool TConsoleProgram::WaitForErr(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The whole text so far is searched, so a match may be split between two reads, and one that
    // arrived earlier counts at once.
    while (FErr.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // The last read may have brought the text together with the end.
        if (!ReadPipes(std::chrono::milliseconds(50))) return FErr.find(text) != std::string::npos;
    }
    return true;
}

void TConsoleProgram::Signal(int signal) const {
    // The guard matters: kill with -1 would signal every process the user may signal.
    if (FPid > 0) kill(FPid, signal);
}

void TConsoleProgram::OpenTerminal() {
    // O_NOCTTY keeps the terminal from becoming the test's own. Closing at exec leaves the test as
    // the one holder of this end, so that HangUp really hangs up.
    FMaster = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (FMaster < 0 || grantpt(FMaster) != 0 || unlockpt(FMaster) != 0)
        throw std::runtime_error("cannot open a pseudo-terminal");
    FTerminalName = ptsname(FMaster);
    FScreen.clear();
}

void TConsoleProgram::StartOnTerminal(const std::vector<std::string>& arguments) {
    std::vector<std::string> argumentStorage, environmentStorage;
    std::vector<char*> argv = Arguments(arguments, argumentStorage);
    std::vector<char*> envp = Environment(environmentStorage);
    OpenTerminal();
    FPid = fork();
    if (FPid < 0) throw std::runtime_error("cannot start the program");
    if (FPid == 0) {
        // The terminal a session leader opens first is its controlling terminal.
        setsid();
        const int terminal = open(FTerminalName.c_str(), O_RDWR);
        for (int fd = 0; fd <= 2; ++fd) dup2(terminal, fd);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

void TConsoleProgram::StartAsTerminalJob(const std::vector<std::string>& arguments) {
    std::vector<std::string> argumentStorage, environmentStorage;
    std::vector<char*> argv = Arguments(arguments, argumentStorage);
    std::vector<char*> envp = Environment(environmentStorage);
    OpenTerminal();
    int report[2];
    // Carries two messages in a fixed order: the job's pid, read below, then its wait status, read
    // by Ended.
    if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    FShellPid = fork();
    if (FShellPid < 0) throw std::runtime_error("cannot start the shell");
    if (FShellPid == 0) {
        // The shell: leads the session on the terminal, starts the job in a process group of its
        // own in the foreground, and reports the job's pid and then its wait status.
        setsid();
        const int terminal = open(FTerminalName.c_str(), O_RDWR);
        ioctl(terminal, TIOCSCTTY, 0);
        const pid_t job = fork();
        if (job == 0) {
            const rlimit noCore{0, 0};  // Ctrl+\ leaves no core file in the test's folder
            setrlimit(RLIMIT_CORE, &noCore);
            setpgid(0, 0);
            signal(SIGTTOU, SIG_IGN);  // taking the foreground from the background
            tcsetpgrp(terminal, getpid());
            // An ignored signal would stay ignored across exec and change how the program behaves
            // in the background.
            signal(SIGTTOU, SIG_DFL);
            for (int fd = 0; fd <= 2; ++fd) dup2(terminal, fd);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        // Both the shell and the job set the group, so it exists whichever of them runs first; the
        // second call changes nothing.
        setpgid(job, job);
        if (write(report[1], &job, sizeof job) != sizeof job) _exit(1);
        int status = 0;
        // Without WUNTRACED a stop by Ctrl+Z does not end this wait; only the job's death does.
        while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
        }
        _exit(write(report[1], &status, sizeof status) == sizeof status ? 0 : 1);
    }
    // With this end closed, a shell that dies gives the read below an end instead of blocking it
    // for good.
    close(report[1]);
    FJobStatus = report[0];
    if (read(FJobStatus, &FPid, sizeof FPid) != sizeof FPid) throw std::runtime_error("the shell failed");
}

bool TConsoleProgram::TerminalEchoes() const {
    // The modes belong to the terminal and not to a descriptor, so a fresh one shows what the
    // program has set.
    const int terminal = open(FTerminalName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) throw std::runtime_error("cannot open " + FTerminalName);
    termios modes{};
    const bool read = tcgetattr(terminal, &modes) == 0;
    close(terminal);
    if (!read) throw std::runtime_error("cannot read the modes of " + FTerminalName);
    return (modes.c_lflag & ECHO) != 0;
}

bool TConsoleProgram::Stopped() const {
    std::ifstream stat("/proc/" + std::to_string(FPid) + "/stat");
    std::string pid, name, state;
    // The line begins like "1234 (raruduz) T", and the third field is the state; T is a process
    // stopped by a signal.
    stat >> pid >> name >> state;  // the name holds no blank here
    return state == "T";
}

void TConsoleProgram::HangUp() {
    CloseFd(FMaster);
}

void TConsoleProgram::ReadTerminal(std::chrono::milliseconds wait) {
    if (FMaster < 0) {
        // Without a terminal to poll, the sleep keeps the waiting loops from spinning.
        std::this_thread::sleep_for(wait);
        return;
    }
    pollfd fd{FMaster, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(wait.count())) > 0) Drain(FMaster, FScreen);
}

bool TConsoleProgram::WaitForText(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (FScreen.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        ReadTerminal(std::chrono::milliseconds(50));
    }
    return true;
}

void TConsoleProgram::Type(const std::string& keys) {
    if (write(FMaster, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        throw std::runtime_error("cannot type on the terminal");
}

std::optional<int> TConsoleProgram::Ended() {
    int status = 0;
    // The job is not the test's child, so its status comes through the pipe. A shell that died
    // without sending it also wakes the poll, and the short read then throws.
    if (FShellPid > 0) {
        pollfd fd{FJobStatus, POLLIN, 0};
        if (poll(&fd, 1, 0) <= 0) return std::nullopt;
        if (read(FJobStatus, &status, sizeof status) != sizeof status)
            throw std::runtime_error("the shell failed");
        waitpid(FShellPid, nullptr, 0);
        // Forgotten once reaped, so that the destructor does not kill a stranger who got the same
        // pid.
        FShellPid = -1;
        return status;
    }
    if (waitpid(FPid, &status, WNOHANG) != FPid) return std::nullopt;
    return status;
}

int TConsoleProgram::WaitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // With nothing started, or the end already seen, the answer is -1 at once.
    while (FPid > 0) {
        if (FOutPipe >= 0 || FErrPipe >= 0)
            ReadPipes(std::chrono::milliseconds(20));
        else
            ReadTerminal(std::chrono::milliseconds(20));
        if (const std::optional<int> status = Ended()) {
            FPid = -1;
            // What the program wrote last is still in the pipes.
            for (int i = 0; i < 100 && ReadPipes(std::chrono::milliseconds(20)); ++i) {
            }
            while (FMaster >= 0) {
                pollfd fd{FMaster, POLLIN, 0};
                if (poll(&fd, 1, 0) <= 0 || !Drain(FMaster, FScreen)) break;
            }
            return ExitStatusOf(*status);
        }
        // The program still runs and FPid stays, so a later call can go on waiting and the
        // destructor can kill it.
        if (std::chrono::steady_clock::now() >= deadline) return -1;
    }
    return -1;
}

std::string TConsoleProgram::LogText() const {
    // A log that does not exist gives an empty text.
    std::ifstream in(FFolder / "RaruduzUZ.log", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return Cp1251ToUtf8(text.str());
}
