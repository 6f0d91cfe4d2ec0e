/*
 * Creates files, links and folders at a given path with mode bits, an owner or a second name that
 * a test can choose. Plant picks the system calls by kind and returns whether the last one
 * succeeded, filling in why just for the kind that needs root. OthersHaveRights reads back the
 * group and other bits of such a file.
 */
#include "tests/logger/core/PlantedEntries.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FileSystem.h"
#include "tests/support/system/FileBytes.h"

namespace {

// A user other than the one running the tests when that is root.
constexpr uid_t kOtherUser = 65534;

std::string Beside(const std::string& name, const std::string& other) {
    return ExtractFilePath(name) + other;
}

}  // namespace

bool Plant(const std::string& name, TPlanted kind, const std::string& content, std::string& why) {
    switch (kind) {
        case TPlanted::EveryoneMayWrite:
        case TPlanted::GroupMayWrite:
        case TPlanted::OpenToEverybody:
            WriteBytes(name, content);
            // chmod sets these bits exactly, while a mode given at creation would lose those in
            // the umask; 0646 lets others write but not the group.
            return chmod(name.c_str(), kind == TPlanted::EveryoneMayWrite ? 0646
                                       : kind == TPlanted::GroupMayWrite  ? 0660
                                                                          : 0666) == 0;
        case TPlanted::OtherUsersFile:
            if (geteuid() != 0) {
                why = "a file of another user can only be made as root";
                return false;
            }
            WriteBytes(name, content);
            return chown(name.c_str(), kOtherUser, kOtherUser) == 0;
        case TPlanted::LinkToAnOwnFile:
            WriteBytes(Beside(name, "own.log"), content);
            // A link's relative target is resolved from the link's own folder, so a name with a
            // folder part must be absolute.
            return symlink(Beside(name, "own.log").c_str(), name.c_str()) == 0;
        case TPlanted::Folder:
            return MakeFolder(name);
        case TPlanted::SecondName:
            WriteBytes(name, content);
            return link(name.c_str(), Beside(name, "second.log").c_str()) == 0;
    }
    return false;
}

bool OthersHaveRights(const std::string& name) {
    struct stat info {};
    // A file that stat cannot examine counts as open to others, so a missing one cannot pass for
    // private.
    return stat(name.c_str(), &info) != 0 || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

bool PlantReadableByOthers(const std::string& name, const std::string& content) {
    WriteBytes(name, content);
    return chmod(name.c_str(), 0644) == 0;
}
