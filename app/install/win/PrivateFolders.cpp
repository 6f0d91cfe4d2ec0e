#include "app/install/PrivateFolders.h"

#include "platform/files/FileSystem.h"
#include "platform/files/win/WidePath.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

// Where the folders of a name begin: after "C:\", or after "\\server\share\" of a share, whose
// parts are no folders one could create.
std::string::size_type FirstFolder(const std::string& path) {
    if (path.size() >= 3 && path[1] == ':') return 3;
    if (path.rfind("\\\\", 0) == 0) {
        const auto share = path.find_first_of("\\/", 2);
        const auto end = share == std::string::npos ? share : path.find_first_of("\\/", share + 1);
        return end == std::string::npos ? path.size() : end + 1;
    }
    return 1;
}

}  // namespace

// On Windows a new folder takes the permissions of the one it lies in: under %LOCALAPPDATA% those
// of the user's own profile, which others may not enter.
bool CreatePrivateFolders(const std::string& folder) {
    if (folder.empty()) return false;
    const std::string path = IncludeTrailingPathDelimiter(folder);
    for (auto delimiter = path.find_first_of("\\/", FirstFolder(path)); delimiter != std::string::npos;
         delimiter = path.find_first_of("\\/", delimiter + 1)) {
        const std::string part = path.substr(0, delimiter);
        if (DirectoryExists(part)) continue;
        if (!CreateDirectoryW(detail::WidePath(part).c_str(), nullptr) &&
            winapi::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return DirectoryExists(path);
}
