#include "tests/app/console/ConsoleProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/text/Cp1251.h"

extern char** environ;

namespace {

// A death by a signal stays apart from every exit status (a shell's 128 + signal would not).
int ExitStatusOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// Reads what is there on `fd` into `into`; false at its end.
bool Drain(int fd, std::string& into) {
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
}

}  // namespace

TConsoleProgram::TConsoleProgram() {
    std::string pattern = (std::filesystem::temp_directory_path() / "raruduz-console-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    FFolder = pattern;
    std::filesystem::copy_file(RARUDUZ_CONSOLE_EXECUTABLE, FFolder / "raruduz");
}

TConsoleProgram::~TConsoleProgram() {
    if (FPid > 0) {
        kill(FPid, SIGKILL);
        waitpid(FPid, nullptr, 0);
    }
    if (FMaster >= 0) close(FMaster);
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
    std::vector<std::string> argumentStorage, environmentStorage;
    std::vector<char*> argv = Arguments(arguments, argumentStorage);
    std::vector<char*> envp = Environment(environmentStorage);
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("cannot make pipes");
    const pid_t pid = fork();
    if (pid == 0) {
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        if (FFileSizeLimit > 0) {
            // An ignored signal stays ignored across exec: the write fails with EFBIG instead.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{FFileSizeLimit, FFileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    FOut.clear();
    FErr.clear();
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    for (int open = 2; open > 0;) {
        poll(fds, 2, -1);
        for (auto& fd : fds) {
            if (fd.fd < 0 || fd.revents == 0) continue;
            if (!Drain(fd.fd, &fd == &fds[0] ? FOut : FErr)) {
                close(fd.fd);
                fd.fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return ExitStatusOf(status);
}

void TConsoleProgram::StartOnTerminal(const std::vector<std::string>& arguments) {
    std::vector<std::string> argumentStorage, environmentStorage;
    std::vector<char*> argv = Arguments(arguments, argumentStorage);
    std::vector<char*> envp = Environment(environmentStorage);
    FScreen.clear();
    FPid = forkpty(&FMaster, nullptr, nullptr, nullptr);
    if (FPid < 0) throw std::runtime_error("cannot open a pseudo-terminal");
    if (FPid == 0) {
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

void TConsoleProgram::ReadTerminal(std::chrono::milliseconds wait) {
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

int TConsoleProgram::WaitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (FPid > 0) {
        ReadTerminal(std::chrono::milliseconds(20));
        int status = 0;
        if (waitpid(FPid, &status, WNOHANG) == FPid) {
            FPid = -1;
            while (true) {
                pollfd fd{FMaster, POLLIN, 0};
                if (poll(&fd, 1, 0) <= 0 || !Drain(FMaster, FScreen)) break;
            }
            return ExitStatusOf(status);
        }
        if (std::chrono::steady_clock::now() >= deadline) return -1;
    }
    return -1;
}

std::string TConsoleProgram::LogText() const {
    std::ifstream in(FFolder / "RaruduzUZ.log", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return Cp1251ToUtf8(text.str());
}
