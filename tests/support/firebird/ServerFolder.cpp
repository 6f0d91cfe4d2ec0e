/*
 * Makes a folder beside the server's other test databases, gives it the parent's owner and group,
 * and deletes it with its contents on destruction. Server() hands out settings that point into it,
 * so the object must outlive the databases made through them.
 */
#include "tests/support/firebird/ServerFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/sysutils/Exception.h"

namespace {

[[noreturn]] void Refuse(const std::string& what, const std::string& path, int error) {
    throw Exception("Cannot " + what + " the test folder " + path + ": " + std::strerror(error));
}

}  // namespace

TServerFolder::TServerFolder(const TFbServerSettings& server, std::string_view stem) : server_(server) {
    static std::atomic<unsigned> counter{0};
    path_ = server.dbDir + "/" + std::string(stem) + "-" + std::to_string(::getpid()) + "-" +
            std::to_string(++counter);
    struct stat parent {};
    // Read before the folder is made, so a failure here leaves nothing to remove.
    if (::stat(server.dbDir.c_str(), &parent) != 0) Refuse("find the parent of", path_, errno);
    if (::mkdir(path_.c_str(), 0770) != 0) Refuse("make", path_, errno);
    // As root the server is another user: the folder becomes the database folder's user's.
    if (::chown(path_.c_str(), parent.st_uid, parent.st_gid) != 0 || ::chmod(path_.c_str(), 0770) != 0) {
        // Saved first, because the removal may overwrite errno. The destructor does not run when
        // the constructor throws, so the folder is removed here.
        const int error = errno;
        std::filesystem::remove(path_);
        Refuse("hand over", path_, error);
    }
}

TServerFolder::~TServerFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    if (error) std::cerr << "Cannot remove the test folder " << path_ << ": " << error.message() << '\n';
}

TFbServerSettings TServerFolder::Server() const {
    TFbServerSettings server = server_;
    server.dbDir = path_;
    return server;
}
