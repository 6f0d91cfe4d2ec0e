#include "platform/files/FileSystem.h"

#include <string>
#include <vector>

#include "platform/files/detail/SystemPaths.h"
#include "platform/files/win/WidePath.h"
#include "platform/sysutils/SystemError.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

DWORD Attributes(const std::string& name) {
    return name.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(detail::WidePath(name).c_str());
}

// One search of FindFirstFileW over a folder, closed when it goes.
class TFolderSearch {
public:
    TFolderSearch(const std::wstring& pattern, WIN32_FIND_DATAW& found)
        : search_(FindFirstFileW(pattern.c_str(), &found)) {}
    ~TFolderSearch() {
        if (Found()) FindClose(search_);
    }
    TFolderSearch(const TFolderSearch&) = delete;
    TFolderSearch& operator=(const TFolderSearch&) = delete;

    // True when the first entry was found.
    bool Found() const { return search_ != INVALID_HANDLE_VALUE; }
    // The next entry; false after the last one.
    bool Next(WIN32_FIND_DATAW& found) { return FindNextFileW(search_, &found) != 0; }

private:
    HANDLE search_;
};

}  // namespace

const char PathDelim = '\\';

bool FileExists(const std::string& fileName) {
    const DWORD attributes = Attributes(fileName);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& folderName) {
    const DWORD attributes = Attributes(folderName);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool DeleteFile(const std::string& fileName) {
    if (DeleteFileW(detail::WidePath(fileName).c_str())) return true;
    SetLastError(winapi::LastError());
    return false;
}

bool RenameFile(const std::string& oldName, const std::string& newName) {
    // Without MOVEFILE_REPLACE_EXISTING the system refuses an existing target itself.
    if (MoveFileExW(detail::WidePath(oldName).c_str(), detail::WidePath(newName).c_str(), 0)) return true;
    SetLastError(winapi::LastError());
    return false;
}

std::string ExpandFileName(const std::string& fileName) {
    if (fileName.empty()) return fileName;
    const std::wstring name = Utf8ToWide(fileName);
    const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0) return fileName;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return fileName;
    full.resize(length);
    return WideToUtf8(full);
}

namespace detail {

bool EndsFolderPart(char c) {
    return c == '\\' || c == '/' || c == ':';
}

std::vector<TFolderEntry> FolderEntries(const std::string& folder) {
    std::vector<TFolderEntry> entries;
    WIN32_FIND_DATAW found{};
    // Every entry: the mask is matched by the caller, by our rules, not by the system's (which would
    // also match the short 8.3 names and ignore the case).
    TFolderSearch search(WidePath(folder) + L"*", found);
    if (!search.Found()) return entries;
    do {
        const std::string name = WideToUtf8(found.cFileName);
        if (name == "." || name == "..") continue;
        entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (search.Next(found));
    return entries;
}

}  // namespace detail
