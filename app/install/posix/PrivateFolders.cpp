#include "app/install/PrivateFolders.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/files/FileSystem.h"

bool CreatePrivateFolders(const std::string& folder) {
    if (folder.empty()) return false;
    // Every prefix ending before a "/" is a folder of the path, from the top down.
    const std::string path = IncludeTrailingPathDelimiter(folder);
    for (auto slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) == 0) {
            // The umask may have taken the owner's rights away; put them back.
            chmod(part.c_str(), 0700);
        } else if (errno != EEXIST) {
            return false;
        }
    }
    return DirectoryExists(path);
}
