#pragma once

#include <string>

// Creates the folder and every missing folder above it, each with mode 0700 (only its owner may
// enter it); folders that exist already keep their mode. True when the folder exists at the end.
bool CreatePrivateFolders(const std::string& folder);
