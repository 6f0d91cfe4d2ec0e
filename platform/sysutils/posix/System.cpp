#include "platform/sysutils/System.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

std::string WithTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string ReadExecutablePath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::string ProgramFolder() {
    const std::string path = ReadExecutablePath();
    const auto slash = path.rfind('/');
    // Without a readable link the current folder is the best guess.
    if (slash == std::string::npos) return "./";
    return path.substr(0, slash + 1);
}

std::string ProgramFileName() {
    const std::string path = ReadExecutablePath();
    return path.substr(path.rfind('/') + 1);
}

std::string ComputerName() {
    // Names are at most HOST_NAME_MAX (64) bytes; one more keeps the terminating zero.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string TempFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    return WithTrailingSlash(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp");
}

uint32_t GetCurrentProcessId() {
    return static_cast<uint32_t>(getpid());
}

uint32_t GetCurrentUserId() {
    return static_cast<uint32_t>(geteuid());
}

namespace {

// The calling thread's id once asked for; 0 before.
thread_local uint32_t cachedThreadId = 0;

// The child of fork() runs on a thread of its own, which must not answer with its parent's id.
void ForgetThreadIdInChild() {
    cachedThreadId = 0;
}

}  // namespace

uint32_t GetCurrentThreadId() {
    [[maybe_unused]] static const int registered = pthread_atfork(nullptr, nullptr, ForgetThreadIdInChild);
    // The id never changes for a thread, so ask the kernel only once.
    if (cachedThreadId == 0) cachedThreadId = static_cast<uint32_t>(syscall(SYS_gettid));
    return cachedThreadId;
}

void Sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
