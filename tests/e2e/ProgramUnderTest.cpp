/*
 * Runs a copied executable as a child process in a temporary folder and reads its output and log
 * from there. Environment variables gather in a list that takes effect at the next start. The pid
 * links the calls: a start sets it, a collected exit resets it to -1, and signalling, waiting and
 * destruction act only while it is positive.
 */
#include "tests/e2e/ProgramUnderTest.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/text/Cp1251.h"
#include "tests/support/process/ChildProcess.h"

extern char** environ;

namespace {

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts `arguments` with stdout and stderr into `output` (when given) in `environment`; returns
// the child's pid.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& output,
            const std::optional<std::vector<std::string>>& environment = std::nullopt) {
    TChildStreams streams;
    // Appending keeps what an earlier start wrote to the same file.
    if (!output.empty()) streams.Open(1, output, O_WRONLY | O_CREAT | O_APPEND, 0644).Copy(1, 2);
    return environment ? SpawnChild(arguments, streams, *environment) : SpawnChild(arguments, streams);
}

}  // namespace

TProgramUnderTest::TProgramUnderTest(const std::string& executable) {
    std::string pattern = (std::filesystem::temp_directory_path() / "raruduz-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    FFolder = pattern;
    std::filesystem::copy_file(executable, FFolder / "RaruduzUZ");
}

TProgramUnderTest::~TProgramUnderTest() {
    if (FPid > 0) {
        kill(FPid, SIGKILL);
        // A killed child stays a zombie until it is waited for; the wait also ensures that it has
        // ended before its folder is removed.
        waitpid(FPid, nullptr, 0);
    }
    std::error_code ignored;
    // With an error code, a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(FFolder, ignored);
}

void TProgramUnderTest::WriteSettings(const std::string& text) {
    std::ofstream(FFolder / "RaruduzUZ.ini", std::ios::binary) << text;
}

void TProgramUnderTest::SetEnvironment(const std::string& name, const std::string& value) {
    FEnvironment.push_back(name + "=" + value);
}

void TProgramUnderTest::Start() {
    StartOnDisplay(std::getenv("DISPLAY") ? std::optional<std::string>(std::getenv("DISPLAY"))
                                          : std::nullopt);
}

void TProgramUnderTest::StartOnDisplay(const std::optional<std::string>& display,
                                       const std::vector<std::string>& arguments) {
    // The variables set for the program take the place of the test's own of the same name: the
    // first of a name is the one a program reads.
    const auto replaced = [this](std::string_view variable) {
        // The equals sign stays in the name, so a set "PATH=/x" replaces "PATH=/bin" but not
        // "PATHEXT=1".
        const std::string_view name = variable.substr(0, variable.find('=') + 1);
        // Dropped even when no display is given, or the child would inherit the test's own.
        if (name == "DISPLAY=") return true;
        return std::any_of(FEnvironment.begin(), FEnvironment.end(),
                           [name](const std::string& set) { return set.rfind(name, 0) == 0; });
    };
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        if (!replaced(*variable)) variables.emplace_back(*variable);
    }
    if (display) variables.push_back("DISPLAY=" + *display);
    variables.insert(variables.end(), FEnvironment.begin(), FEnvironment.end());
    std::vector<std::string> commandLine = {(FFolder / "RaruduzUZ").string()};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    FPid = Spawn(commandLine, (FFolder / "output.txt").string(), variables);
}

void TProgramUnderTest::Signal(int signal) const {
    if (FPid > 0) kill(FPid, signal);
}

int TProgramUnderTest::WaitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (FPid > 0) {
        int status = 0;
        // Polled without blocking and before the deadline check, so even a zero timeout notices an
        // exit.
        if (waitpid(FPid, &status, WNOHANG) == FPid) {
            // Once collected, the pid may pass to another process, which a later kill would hit. A
            // second call therefore returns -1.
            FPid = -1;
            // Death by a signal is told as shells do: SIGKILL, 9, gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

std::string TProgramUnderTest::Output() const {
    return ReadWholeFile(FFolder / "output.txt");
}

std::vector<std::string> TProgramUnderTest::LogLines() const {
    const std::string text = Cp1251ToUtf8(ReadWholeFile(FFolder / "RaruduzUZ.log"));
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only text closed by CR LF counts as a line: "a", CR LF, CR LF, "b" gives "a" and an empty
    // line, and leaves out "b".
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

pid_t StartCommand(const std::vector<std::string>& arguments) {
    // Nothing here waits for the child; collecting it is left to the caller, who gets the pid.
    return Spawn(arguments, "/dev/null");
}

bool RunCommand(std::initializer_list<std::string> arguments, const std::string& output) {
    return WaitForChild(Spawn(arguments, output)) == 0;
}
