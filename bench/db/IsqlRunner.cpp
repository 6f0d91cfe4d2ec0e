#include "IsqlRunner.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/sysutils/Exception.h"

extern char** environ;

namespace {

// The process's environment with the client's user and password set.
std::vector<std::string> IsqlEnvironment(const std::string& password) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        std::string text(*entry);
        if (text.rfind("ISC_USER=", 0) != 0 && text.rfind("ISC_PASSWORD=", 0) != 0) entries.push_back(text);
    }
    entries.push_back("ISC_USER=SYSDBA");
    entries.push_back("ISC_PASSWORD=" + password);
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

void RunIsqlDiscardingOutput(const std::string& database, const std::string& password,
                             const std::string& scriptFile) {
    std::vector<std::string> args = {"isql-fb", "-q", "-b", "-i", scriptFile, database};
    std::vector<std::string> env = IsqlEnvironment(password);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, "isql-fb", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw Exception("isql-fb did not start: error " + std::to_string(error));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw Exception("isql-fb failed on " + database);
}
