/*
 * Starts child processes through posix_spawnp and waits for their end. A caller records descriptor
 * steps in TChildStreams, may prepare variables with EnvironmentWith, and gives both to SpawnChild
 * for a pid. That pid can be waited for successfully once, because the system forgets an ended
 * child after handing over its status.
 */
#include "tests/support/process/ChildProcess.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/sysutils/Exception.h"

extern char** environ;

namespace {

// The text of a variable up to and with its "=".
std::string_view NamePart(std::string_view variable) {
    // "TMPDIR=/x" gives "TMPDIR=". Keeping the "=" stops a name from matching a longer one that
    // begins with it, such as TMPDIR2. The variable must contain an "=".
    return variable.substr(0, variable.find('=') + 1);
}

// The caller's environment as it stands.
std::vector<std::string> InheritedEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) variables.emplace_back(*entry);
    return variables;
}

// The null-terminated pointer array posix_spawn takes; valid while `texts` lives unchanged.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    // A short string may keep its characters inside the string object itself, so growing or
    // reordering the vector afterwards would leave these pointers dangling.
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

TChildStreams::TChildStreams() {
    posix_spawn_file_actions_init(&actions_);
}

TChildStreams::~TChildStreams() {
    posix_spawn_file_actions_destroy(&actions_);
}

// This only records the step; it is carried out during the spawn, so `fd` must still be open then.
// The copy does not inherit close-on-exec, which is how a pipe end made with O_CLOEXEC reaches the
// child under its new number alone.
TChildStreams& TChildStreams::Copy(int fd, int target) {
    posix_spawn_file_actions_adddup2(&actions_, fd, target);
    return *this;
}

TChildStreams& TChildStreams::Open(int target, const std::string& path, int flags, mode_t mode) {
    posix_spawn_file_actions_addopen(&actions_, target, path.c_str(), flags, mode);
    return *this;
}

TChildStreams& TChildStreams::Close(int fd) {
    posix_spawn_file_actions_addclose(&actions_, fd);
    return *this;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& variables) {
    std::vector<std::string> environment;
    for (std::string& inherited : InheritedEnvironment()) {
        bool replaced = false;
        for (const std::string& variable : variables)
            replaced = replaced || std::string_view(inherited).starts_with(NamePart(variable));
        if (!replaced) environment.push_back(std::move(inherited));
    }
    environment.insert(environment.end(), variables.begin(), variables.end());
    return environment;
}

pid_t SpawnChild(const std::vector<std::string>& arguments, const TChildStreams& streams,
                 const std::vector<std::string>& environment) {
    // The spawn call takes pointers to non-const characters, so it gets copies of the caller's
    // strings. `arguments` must hold at least the program, as its first entry is used below.
    std::vector<std::string> commandLine = arguments;
    std::vector<std::string> variables = environment;
    std::vector<char*> argv = Pointers(commandLine);
    std::vector<char*> envp = Pointers(variables);
    pid_t pid = -1;
    // The error number is the return value here, not errno. A name without a slash is searched in
    // PATH.
    const int error = posix_spawnp(&pid, argv[0], streams.Get(), nullptr, argv.data(), envp.data());
    if (error != 0) ThrowCannotRun(arguments.front(), "posix_spawnp", error);
    return pid;
}

pid_t SpawnChild(const std::vector<std::string>& arguments, const TChildStreams& streams) {
    return SpawnChild(arguments, streams, InheritedEnvironment());
}

void ThrowCannotRun(const std::string& program, const std::string& what, int code) {
    throw Exception("Cannot run " + program + ": " + what + ": " + std::strerror(code));
}

int WaitForChild(pid_t pid) {
    int status = 0;
    // A signal handled by this process can interrupt the wait while the child still runs, so EINTR
    // means wait again.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw Exception(std::string("waitpid: ") + std::strerror(errno));
    // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137; one that returned 3 gives 3.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
