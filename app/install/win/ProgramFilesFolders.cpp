#include "app/install/win/ProgramFilesFolders.h"

#include "app/install/InstallEnvironment.h"
#include "platform/files/FileSystem.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

// After WinApi.h, which reads <windows.h> first: the known folders' identifiers. Their call is
// declared in <shlobj.h>, whose common controls clash with the names WinApi.h hides; it is
// declared here as shell32 exports it.
#include <knownfolders.h>
#include <shtypes.h>

extern "C" __declspec(dllimport) HRESULT WINAPI
    SHGetKnownFolderPath(REFKNOWNFOLDERID id, DWORD flags, HANDLE token, PWSTR* path);

namespace detail {

namespace {

// A known folder's name; empty when the system does not give it to this process (the 64-bit
// Program Files to a 32-bit program) or the folder does not exist.
std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &path);
    // The call allocates even when it fails.
    const std::wstring name = SUCCEEDED(result) && path ? path : L"";
    CoTaskMemFree(path);
    return WideToUtf8(name);
}

// The long form of an existing file's name ("C:\PROGRA~1" is "C:\Program Files"), else the name.
std::wstring LongName(const std::wstring& name) {
    const DWORD size = GetLongPathNameW(name.c_str(), nullptr, 0);
    if (size == 0) return name;
    std::wstring full(size, L'\0');
    const DWORD length = GetLongPathNameW(name.c_str(), full.data(), size);
    if (length == 0 || length >= size) return name;
    full.resize(length);
    return full;
}

}  // namespace

std::vector<std::string> ProgramFilesFolders() {
    std::vector<std::string> folders;
    for (const std::string& folder :
         {KnownFolder(FOLDERID_ProgramFiles), KnownFolder(FOLDERID_ProgramFilesX86),
          KnownFolder(FOLDERID_ProgramFilesX64), EnvironmentVariable("ProgramW6432").value_or("")}) {
        if (!folder.empty()) folders.push_back(IncludeTrailingPathDelimiter(folder));
    }
    return folders;
}

std::string ComparableFolder(const std::string& folder) {
    if (folder.empty()) return folder;
    // ExpandFileName turns "/" into "\" and resolves "." and "..".
    return IncludeTrailingPathDelimiter(WideToUtf8(LongName(Utf8ToWide(ExpandFileName(folder)))));
}

bool LiesWithin(const std::string& folder, const std::string& root) {
    if (folder.empty() || root.empty()) return false;
    const std::wstring within = Utf8ToWide(ComparableFolder(folder));
    const std::wstring outer = Utf8ToWide(ComparableFolder(root));
    // The root ends in "\": "C:\Program Files Extra\" does not lie within "C:\Program Files\".
    if (within.size() < outer.size()) return false;
    const int length = static_cast<int>(outer.size());
    return CompareStringOrdinal(within.c_str(), length, outer.c_str(), length, TRUE) == CSTR_EQUAL;
}

}  // namespace detail
