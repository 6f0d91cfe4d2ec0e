#include "platform/files/FileLinks.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/files/FileSystem.h"

namespace {

// The kernel's own limit on the links of one name.
constexpr int kMaxLinks = 40;

// A folder part as a name that stat and realpath take: the current folder when there is none.
std::string FolderOf(const std::string& name) {
    const std::string folder = ExtractFilePath(name);
    return folder.empty() ? "./" : folder;
}

// Whether the link `name`, whose own status is `link`, may be followed: anywhere but in a sticky
// folder that everyone may write, where only a link of the user or of the folder's owner may.
bool MayFollow(const std::string& name, const struct stat& link) {
    struct stat folder {};
    if (stat(FolderOf(name).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// The name the link leads to: a relative target counts from the link's folder, and the folder
// is resolved, so that every process logging to the file, through a link or not, names it alike.
std::optional<std::string> TargetOf(const std::string& name, const struct stat& link) {
    std::string target(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : PATH_MAX) + 1, '\0');
    const ssize_t length = readlink(name.c_str(), target.data(), target.size());
    // A link changed since its status was read (longer now) is not followed.
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    if (target[0] != '/') target = ExtractFilePath(name) + target;
    const std::unique_ptr<char, decltype(&free)> folder(realpath(FolderOf(target).c_str(), nullptr), &free);
    // A folder that does not exist is left as it stands: opening the log fails on it as on any name.
    if (!folder) return target;
    return IncludeTrailingPathDelimiter(folder.get()) + ExtractFileName(target);
}

}  // namespace

std::string FollowSafeLinks(const std::string& fileName) {
    std::string name = fileName;
    for (int followed = 0; followed < kMaxLinks; ++followed) {
        struct stat link {};
        if (lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || !MayFollow(name, link)) return name;
        std::optional<std::string> target = TargetOf(name, link);
        if (!target) return name;
        name = std::move(*target);
    }
    return name;
}
