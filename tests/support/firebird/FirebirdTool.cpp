#include "tests/support/firebird/FirebirdTool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sysutils/Exception.h"

extern char** environ;

namespace {

// Owns one file descriptor.
class TUniqueFd {
public:
    explicit TUniqueFd(int fd = -1) : fd_(fd) {}
    TUniqueFd(TUniqueFd&& other) noexcept : fd_(other.Release()) {}
    TUniqueFd& operator=(TUniqueFd&&) = delete;
    ~TUniqueFd() { Reset(); }
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    void Reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Owns the file actions of one spawn.
class TSpawnActions {
public:
    TSpawnActions() { posix_spawn_file_actions_init(&actions_); }
    TSpawnActions(const TSpawnActions&) = delete;
    TSpawnActions& operator=(const TSpawnActions&) = delete;
    ~TSpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

[[noreturn]] void ThrowSystemError(const std::string& program, const std::string& what, int code) {
    throw Exception("Cannot run " + program + ": " + what + ": " + std::strerror(code));
}

// The input as an unnamed in-memory file, rewound, for the child's standard
// input: no pipe to feed, so no deadlock and no broken pipe when isql stops early.
TUniqueFd InputFile(const std::string& program, const std::string& script) {
    TUniqueFd fd(memfd_create("isql-script", MFD_CLOEXEC));
    if (fd.Get() < 0) ThrowSystemError(program, "memfd_create", errno);
    for (size_t done = 0; done < script.size();) {
        ssize_t n = ::write(fd.Get(), script.data() + done, script.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowSystemError(program, "write", errno);
        done += static_cast<size_t>(n);
    }
    if (::lseek(fd.Get(), 0, SEEK_SET) != 0) ThrowSystemError(program, "lseek", errno);
    return fd;
}

// The text of a variable up to and with its "=".
std::string_view NamePart(std::string_view variable) {
    return variable.substr(0, variable.find('=') + 1);
}

// The caller's environment with `own` set over it.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& own) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view text(*entry);
        bool replaced = false;
        for (const std::string& variable : own) replaced = replaced || text.starts_with(NamePart(variable));
        if (!replaced) variables.emplace_back(text);
    }
    variables.insert(variables.end(), own.begin(), own.end());
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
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

int WaitForExit(const std::string& program, pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) ThrowSystemError(program, "waitpid", errno);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TToolResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& input, const std::vector<std::string>& variables) {
    TUniqueFd inputFile = InputFile(program, input);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) ThrowSystemError(program, "pipe", errno);
    TUniqueFd readEnd(ends[0]);
    TUniqueFd writeEnd(ends[1]);

    TSpawnActions actions;
    posix_spawn_file_actions_adddup2(actions.Get(), inputFile.Get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(actions.Get(), writeEnd.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.Get(), writeEnd.Get(), STDERR_FILENO);

    std::vector<std::string> commandLine{program};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = ChildEnvironment(variables);
    std::vector<char*> argv = Pointers(commandLine);
    std::vector<char*> envp = Pointers(environment);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), envp.data());
    if (error != 0) ThrowSystemError(program, "posix_spawnp", error);
    writeEnd.Reset();  // the child holds the only write end now, so EOF means it ended

    TToolResult result;
    result.output = ReadAll(readEnd.Get());
    result.exitCode = WaitForExit(program, pid);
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
