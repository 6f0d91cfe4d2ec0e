/*
 * Implements the file system functions on POSIX and Linux calls: tests for files and folders,
 * deleting, renaming, listing by wildcard, and taking names apart. DeleteFile and RenameFile
 * return false on failure and pass errno on through SetLastErrorFromErrno, so nothing may disturb
 * errno between the failed call and that step. The functions on names work on the text alone,
 * except that ExpandFileName asks for the current folder when the name is relative.
 */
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

#include "platform/sysutils/SystemError.h"
#include "platform/text/Utf8.h"

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool StatIs(const std::string& name, mode_t type) {
    // stat follows links, so a link counts as what it leads to, and a dangling one as neither file
    // nor folder.
    struct stat info {};
    return !name.empty() && stat(name.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

// Wildcard match by UTF-8 characters; "*" tries every split, with backtracking to the last star.
bool Match(std::string_view name, std::string_view mask) {
    size_t n = 0, m = 0;
    // Where to resume after a mismatch: the mask position behind the last star, and the name
    // position up to which that star has taken characters. Each retry gives the star one more
    // character, so "abcb" fits "a*b" at its second "b".
    size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = ++m;
            starName = n;
        } else if (m < mask.size() && mask[m] == '?') {
            utf8::Decode(name, n);
            ++m;
        } else if (m < mask.size() && mask[m] == name[n]) {
            ++m, ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask;
            utf8::Decode(name, starName);
            n = starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

}  // namespace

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

// Tries three ways, each for file systems that lack the one before. On failure the reason is left
// in errno for RenameFile, EEXIST when the new name is taken.
bool RenameWithoutReplacing(const std::string& oldName, const std::string& newName) {
    if (renameat2(AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two codes mean that the flag or the call is unsupported; any other, such as
    // EEXIST, is the final answer.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the no-replace rename: a hard link cannot replace either.
    if (link(oldName.c_str(), newName.c_str()) == 0) return unlink(oldName.c_str()) == 0;
    if (errno == EEXIST) return false;
    // Nor links: test, then rename (another writer could slip in between).
    struct stat info {};
    // lstat does not follow links, so a dangling link under the new name also counts as taken.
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

bool MatchesMask(const std::string& name, const std::string& mask) {
    return Match(name, mask == "*.*" ? std::string_view("*") : std::string_view(mask));
}

std::vector<std::string> FindFiles(const std::string& pattern, bool includeFolders) {
    const std::string folder = ExtractFilePath(pattern);
    const std::string mask = ExtractFileName(pattern);
    std::vector<std::string> names;
    // An empty folder part means the current folder. The owner closes the directory on each way
    // out, and a folder that cannot be opened gives an empty list, not an error.
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return names;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        // "." and ".." would fit a mask such as "*", so they are dropped by name; other names that
        // begin with a dot are listed.
        if (name == "." || name == ".." || !MatchesMask(name, mask)) continue;
        // The folder part still ends in its "/", so the two join into a usable name. A link to a
        // folder counts as a folder here.
        const bool isFolder = DirectoryExists(folder + name);
        if (isFolder ? includeFolders : true) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ExtractFilePath(const std::string& fileName) {
    const auto slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& fileName) {
    const auto slash = fileName.rfind('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& fileName) {
    const auto dot = fileName.rfind('.');
    const auto slash = fileName.rfind('/');
    // The last dot counts only behind the last slash: "/etc/conf.d/net" has no extension, while
    // ".profile" is all extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return fileName.substr(dot);
}

std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
    const std::string ext = ExtractFileExt(fileName);
    return fileName.substr(0, fileName.size() - ext.size()) + extension;
}

namespace {

// True when an absolute name has nothing to resolve: no empty, "." or ".." part (a final "/" is fine).
bool IsCleanAbsolute(std::string_view name) {
    if (name.empty() || name[0] != '/') return false;
    for (size_t start = 1;;) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part == "." || part == "..") return false;
        // Tested before the empty part below, which is what lets a final "/" pass: "/a/b/" ends
        // with an empty part and is clean, "/a//b" is not.
        if (end == name.size()) return true;
        if (part.empty()) return false;
        start = end + 1;
    }
}

}  // namespace

// Resolves by text, without asking whether the parts exist or are links. With "/home/u" as the
// current folder, "docs/../a.txt" becomes "/home/u/a.txt".
std::string ExpandFileName(const std::string& fileName) {
    // The usual case, a full name as the program builds it, is returned as it stands.
    if (fileName.empty() || IsCleanAbsolute(fileName)) return fileName;
    std::string path = fileName;
    if (path[0] != '/') {
        // getcwd allocates the buffer itself here, so it is released with free. If the current
        // folder cannot be told, the name is taken from the root.
        std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
        path = IncludeTrailingPathDelimiter(cwd ? cwd.get() : "/") + path;
    }
    std::vector<std::string> parts;
    size_t start = 1;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            // A ".." at the root has nothing to remove and stays at the root: "/../a" gives "/a".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const auto& part : parts) result += "/" + part;
    // Keeps a final "/" of the input, and gives "/" when no part is left, as for "/a/..".
    if (result.empty() || path.back() == '/') result += '/';
    return result;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
    // An empty path becomes "/", the root, so a caller that means the current folder must not pass
    // an empty string.
    return !path.empty() && path.back() == '/' ? path : path + "/";
}
