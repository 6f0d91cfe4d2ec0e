#pragma once

#include <string>

class TFileStream;

// Whether a file is the running user's own, with nobody else able to change it.
enum class TFilePrivacy {
    Missing,  // there is no entry of that name
    Private,  // a regular file with one name, of the effective user, that neither group nor others may write
    Exposed,  // anything else: a symbolic link, a folder, another user's file, a file that the group or
              // others may write, a file with further hard links
};

// The privacy of the entry itself: a symbolic link is Exposed, wherever it points.
TFilePrivacy FilePrivacy(const std::string& fileName);

// For an open file of the effective user's own (regular, one name): takes every right of group and
// others away, so that it is readable and writable by its owner only, and returns true. False, and
// nothing changed, for any other file.
bool ClaimPrivateFile(const TFileStream& file);
