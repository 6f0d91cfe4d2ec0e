#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The few things the tests ask of the system in its own way; posix/ and win/ answer, so that the
// tests themselves are the same on both systems.

// The name of a program's file as the system spells it: "name" on Linux, "name.exe" on Windows.
std::string ExecutableFileName(const std::string& baseName);

// The environment variable that TempFolder() follows first: TMPDIR on Linux, TMP on Windows.
std::string TempFolderVariable();

// A variable of this process's environment (UTF-8); nullopt when it is not set.
std::optional<std::string> EnvironmentValue(const std::string& name);
// Sets a variable of this process's environment, or removes it for nullopt.
void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value);

// The id of this process as the system's own call gives it.
std::uint32_t SystemProcessId();

// Removes what is left of the named mutexes whose system object names hold `key`: Linux keeps a
// mutex's shared memory object after its last user, Windows removes its mutexes itself.
void RemoveNamedMutexObjects(const std::string& key);

// Keeps the system from making a named mutex of that name while the object lives: on Linux a folder
// stands where its shared memory object would be, on Windows an event holds the name.
class TBlockedMutexName {
public:
    explicit TBlockedMutexName(const std::string& mutexName);
    ~TBlockedMutexName();
    TBlockedMutexName(const TBlockedMutexName&) = delete;
    TBlockedMutexName& operator=(const TBlockedMutexName&) = delete;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

// Sets an environment variable for the life of the object and restores what was there.
class TScopedEnvironmentValue {
public:
    TScopedEnvironmentValue(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)), old_(EnvironmentValue(name_)) {
        SetEnvironmentValue(name_, value);
    }
    ~TScopedEnvironmentValue() { SetEnvironmentValue(name_, old_); }
    TScopedEnvironmentValue(const TScopedEnvironmentValue&) = delete;
    TScopedEnvironmentValue& operator=(const TScopedEnvironmentValue&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};
