#include "platform/files/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>

#include "platform/files/detail/SystemPaths.h"
#include "platform/sysutils/SystemError.h"

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool StatIs(const std::string& name, mode_t type) {
    struct stat info {};
    return !name.empty() && stat(name.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

}  // namespace

const char PathDelim = '/';

bool FileExists(const std::string& fileName) {
    return StatIs(fileName, S_IFREG);
}

bool DirectoryExists(const std::string& folderName) {
    return StatIs(folderName, S_IFDIR);
}

bool DeleteFile(const std::string& fileName) {
    if (unlink(fileName.c_str()) == 0) return true;
    SetLastErrorFromErrno();
    return false;
}

namespace {

bool RenameWithoutReplacing(const std::string& oldName, const std::string& newName) {
    if (renameat2(AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the no-replace rename: a hard link cannot replace either.
    if (link(oldName.c_str(), newName.c_str()) == 0) return unlink(oldName.c_str()) == 0;
    if (errno == EEXIST) return false;
    // Nor links: test, then rename (another writer could slip in between).
    struct stat info {};
    if (lstat(newName.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return rename(oldName.c_str(), newName.c_str()) == 0;
}

}  // namespace

bool RenameFile(const std::string& oldName, const std::string& newName) {
    if (RenameWithoutReplacing(oldName, newName)) return true;
    SetLastErrorFromErrno();
    return false;
}

namespace {

// True when an absolute name has nothing to resolve: no empty, "." or ".." part (a final "/" is fine).
bool IsCleanAbsolute(std::string_view name) {
    if (name.empty() || name[0] != '/') return false;
    for (size_t start = 1;;) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part == "." || part == "..") return false;
        if (end == name.size()) return true;
        if (part.empty()) return false;
        start = end + 1;
    }
}

}  // namespace

std::string ExpandFileName(const std::string& fileName) {
    // The usual case, a full name as the program builds it, is returned as it stands.
    if (fileName.empty() || IsCleanAbsolute(fileName)) return fileName;
    std::string path = fileName;
    if (path[0] != '/') {
        std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
        path = IncludeTrailingPathDelimiter(cwd ? cwd.get() : "/") + path;
    }
    std::vector<std::string> parts;
    size_t start = 1;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const auto& part : parts) result += "/" + part;
    if (result.empty() || path.back() == '/') result += '/';
    return result;
}

namespace detail {

bool EndsFolderPart(char c) {
    return c == '/';
}

std::vector<TFolderEntry> FolderEntries(const std::string& folder) {
    std::vector<TFolderEntry> entries;
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return entries;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // A link or an entry of unknown type is asked about: a link to a folder is a folder.
        const bool known = entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK;
        const bool isFolder = known ? entry->d_type == DT_DIR : DirectoryExists(folder + name);
        entries.push_back({name, isFolder});
    }
    return entries;
}

}  // namespace detail
