#include "app/install/InstallEnvironment.h"

#include <string>

#include "app/install/win/ProgramFilesFolders.h"
#include "platform/files/FileSystem.h"
#include "platform/files/win/WidePath.h"
#include "platform/sysutils/System.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

// The program's own folder in the user's and the system's folders.
constexpr const char* kFolderName = "Raruduz\\";

// Whether this process may create a file in `folder` now: a file of a name of its own is created
// there and goes again when closed. An access check against the folder's permissions would miss
// what the system adds of its own (a folder on a read-only share, a write-protected medium), and
// a program started without elevation under Program Files gets "denied" here, as it should.
bool MayCreateFilesIn(const std::string& folder) {
    const std::string probe = folder + ".raruduz-" + std::to_string(GetCurrentProcessId()) + "-" +
                              std::to_string(GetTickCount()) + ".tmp";
    const HANDLE file = CreateFileW(detail::WidePath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

std::string Within(const std::string& folder) {
    return folder.empty() ? folder : IncludeTrailingPathDelimiter(folder) + kFolderName;
}

}  // namespace

TInstallEnvironment CurrentInstallEnvironment() {
    TInstallEnvironment environment;
    environment.ProgramFolder = ProgramFolder();
    environment.ProgramFolderWritable = MayCreateFilesIn(environment.ProgramFolder);
    environment.LocalAppData = EnvironmentVariable("LOCALAPPDATA").value_or("");
    environment.AppData = EnvironmentVariable("APPDATA").value_or("");
    environment.SystemSettingsFolder = Within(EnvironmentVariable("PROGRAMDATA").value_or(""));
    return environment;
}

bool IsPackageManagersFolder(const std::string&) {
    return false;
}

bool IsInstalledProgramsFolder(const std::string& folder) {
    for (const std::string& programFiles : detail::ProgramFilesFolders()) {
        if (detail::LiesWithin(folder, programFiles)) return true;
    }
    return false;
}

std::string UserLogFolder(const TInstallEnvironment& environment) {
    return Within(environment.LocalAppData);
}

std::string UserSettingsFolder(const TInstallEnvironment& environment) {
    return Within(environment.AppData);
}

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    const std::wstring wideName = Utf8ToWide(name);
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;  // unset; an empty value needs 1 for its terminating zero
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    if (length >= size) return std::nullopt;  // grown meanwhile
    value.resize(length);
    return WideToUtf8(value);
}
