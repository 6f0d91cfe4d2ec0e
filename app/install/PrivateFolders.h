#pragma once

#include <string>

// Creates the folder and every missing folder above it, private to the user: on Linux each with
// mode 0700 (only its owner may enter it), on Windows with the permissions of the user's profile
// it lies in. Folders that exist already keep theirs. True when the folder exists at the end. One
// file per system (posix/, win/).
bool CreatePrivateFolders(const std::string& folder);
