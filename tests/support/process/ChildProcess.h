#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

// What a child's descriptors become before it runs, in the order given: the file actions of one
// spawn. Not copyable.
class TChildStreams {
public:
    TChildStreams();
    ~TChildStreams();
    TChildStreams(const TChildStreams&) = delete;
    TChildStreams& operator=(const TChildStreams&) = delete;

    // The child's `target` becomes a copy of `fd` (the caller's, or one the child has by then).
    TChildStreams& Copy(int fd, int target);
    // The child's `target` is `path` opened with `flags`, created with `mode` when O_CREAT is among them.
    TChildStreams& Open(int target, const std::string& path, int flags, mode_t mode = 0);
    // The child does not keep `fd`.
    TChildStreams& Close(int fd);

    const posix_spawn_file_actions_t* Get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// The caller's environment with `variables` ("NAME=value") set over it: an inherited variable of the
// same name is left out.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& variables);

// Starts arguments[0], searched in PATH, with `arguments` as its command line, its descriptors set
// up by `streams`, in `environment` ("NAME=value" each). Returns its pid. Throws Exception
// "Cannot run <program>: posix_spawnp: <reason>" when it cannot be started.
pid_t SpawnChild(const std::vector<std::string>& arguments, const TChildStreams& streams,
                 const std::vector<std::string>& environment);
// The same, in the caller's environment.
pid_t SpawnChild(const std::vector<std::string>& arguments, const TChildStreams& streams);

// Throws Exception "Cannot run <program>: <what>: <reason of code>", for a step of starting a child
// that failed with errno value `code`.
[[noreturn]] void ThrowCannotRun(const std::string& program, const std::string& what, int code);

// Waits until the child ends, through interruptions: its exit code, or 128 + the number of the
// signal that ended it. Throws Exception when there is no such child.
int WaitForChild(pid_t pid);
