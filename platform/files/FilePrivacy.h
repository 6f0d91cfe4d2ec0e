#pragma once

#include <string>

class TFileStream;

// Whether a file is the running user's own, with nobody else able to change it: the test for a file
// in a folder that other users share (the temporary folder on Linux).
//
// Linux: a regular file with one name, of the effective user, that neither group nor others may
// write. Windows: a regular file (no folder, no link or other reparse point) with one name, owned by
// the process's user (or by the owner its token gives new objects: the Administrators group for an
// elevated administrator), whose access list lets nobody write it, append to it or change its access
// list or owner but that user, that owner, SYSTEM and the Administrators group (who may do anything
// on the computer anyway, as root may on Linux). A file without an access list is everybody's.
enum class TFilePrivacy {
    Missing,  // there is no entry of that name
    Private,  // the user's own, as above
    Exposed,  // anything else: a link, a folder, another user's file, a file others may write, a file
              // with further hard links
};

// The privacy of the entry itself: a link is Exposed, wherever it points.
TFilePrivacy FilePrivacy(const std::string& fileName);

// For an open file of the user's own (regular, one name, owned as above): takes every right of
// anybody else away (Linux: of group and others, leaving mode 0600; Windows: an access list of its
// own, not inherited, for the user, SYSTEM and the Administrators group), so that only its user
// reads and writes it, and returns true; true too when it is so already. False, and nothing
// changed, for any other file.
bool ClaimPrivateFile(const TFileStream& file);
