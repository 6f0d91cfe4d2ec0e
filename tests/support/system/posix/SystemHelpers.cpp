/*
 * Gives the tests their Linux answers about the environment, the process and named mutexes. The
 * mutex helpers work through /dev/shm, where Linux shows shared memory objects as files.
 * Environment changes affect the whole process, so no other thread should use the environment
 * meanwhile.
 */
#include "tests/support/system/SystemHelpers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/mutex/NamedMutex.h"

std::string ExecutableFileName(const std::string& baseName) {
    return baseName;
}

std::string TempFolderVariable() {
    return "TMPDIR";
}

std::optional<std::string> EnvironmentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value) {
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
}

std::uint32_t SystemProcessId() {
    return static_cast<std::uint32_t>(getpid());
}

void RemoveNamedMutexObjects(const std::string& key) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ignored)) {
        const std::string name = entry.path().filename().string();
        // The folder lists names without the leading slash that shm_unlink expects, so it is put
        // back.
        if (name.find(key) != std::string::npos) shm_unlink(("/" + name).c_str());
    }
}

struct TBlockedMutexName::TImpl {
    std::string path;
};

// The object name must begin with "/", as it is appended directly to the folder. Failing to create
// the folder throws.
TBlockedMutexName::TBlockedMutexName(const std::string& mutexName)
    : impl_(std::make_unique<TImpl>(TImpl{"/dev/shm" + NamedMutexObjectName(mutexName)})) {
    std::filesystem::create_directory(impl_->path);
}

TBlockedMutexName::~TBlockedMutexName() {
    std::error_code ignored;
    std::filesystem::remove(impl_->path, ignored);
}
