/*
 * Gives the tests the Windows answers to small system questions: file name endings, environment
 * variables, the process number and a mutex name that is already taken. Environment text is
 * converted between UTF-8 and wide characters on the way in and out.
 */
#include "tests/support/system/SystemHelpers.h"

#include <vector>

#include "platform/mutex/NamedMutex.h"
#include "platform/sysutils/win/UniqueHandle.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

std::string ExecutableFileName(const std::string& baseName) {
    return baseName + ".exe";
}

std::string TempFolderVariable() {
    return "TMP";
}

std::optional<std::string> EnvironmentValue(const std::string& name) {
    const std::wstring wideName = Utf8ToWide(name);
    // Without a buffer the call returns the size including the final null character, the second
    // call the length without it: 4 and then 3 for "abc". A variable set to nothing gives 1, so 0
    // means unset.
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::vector<wchar_t> value(size);
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    return WideToUtf8(std::wstring_view(value.data(), length));
}

void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value) {
    const std::wstring wideValue = value ? Utf8ToWide(*value) : std::wstring();
    // A null pointer deletes the variable, while an empty string would set it to nothing.
    SetEnvironmentVariableW(Utf8ToWide(name).c_str(), value ? wideValue.c_str() : nullptr);
}

std::uint32_t SystemProcessId() {
    return GetProcessId(GetCurrentProcess());
}

// Windows drops a named mutex with its last handle, so nothing is left to remove.
void RemoveNamedMutexObjects(const std::string&) {}

struct TBlockedMutexName::TImpl {
    // Held as long as the object lives, which keeps the name taken.
    TUniqueHandle event;
};

TBlockedMutexName::TBlockedMutexName(const std::string& mutexName) : impl_(std::make_unique<TImpl>()) {
    // A mutex cannot be made under the name of an object of another kind.
    impl_->event.Reset(
        CreateEventW(nullptr, TRUE, FALSE, Utf8ToWide(NamedMutexObjectName(mutexName)).c_str()));
}

TBlockedMutexName::~TBlockedMutexName() = default;
