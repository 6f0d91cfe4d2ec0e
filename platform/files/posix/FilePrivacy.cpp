/*
 * Judges by type, link count, owner and mode whether a file is the user's own, by name or on an
 * open descriptor, where others' access is also removed.
 */
#include "platform/files/FilePrivacy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/FileStream.h"

namespace {

// A regular file with one name that belongs to the effective user.
bool IsOwnSingleFile(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == geteuid();
}

}  // namespace

TFilePrivacy FilePrivacy(const std::string& fileName) {
    struct stat info {};
    // A symbolic link is judged itself, not followed, so it counts as Exposed.
    if (lstat(fileName.c_str(), &info) != 0)
        return errno == ENOENT ? TFilePrivacy::Missing : TFilePrivacy::Exposed;
    const bool othersMayWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return IsOwnSingleFile(info) && !othersMayWrite ? TFilePrivacy::Private : TFilePrivacy::Exposed;
}

bool ClaimPrivateFile(const TFileStream& file) {
    const int fd = static_cast<int>(file.Handle());
    struct stat info {};
    if (fstat(fd, &info) != 0 || !IsOwnSingleFile(info)) return false;
    // Stricter than FilePrivacy: mode 0644 passes there, but is cut to 0600 here.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) == 0) return true;
    return fchmod(fd, S_IRUSR | S_IWUSR) == 0;
}
