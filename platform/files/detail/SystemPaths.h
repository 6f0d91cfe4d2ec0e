#pragma once

#include <string>
#include <vector>

// What the common name and listing functions (FileNames.cpp) ask of the system; posix/FileSystem.cpp
// and win/FileSystem.cpp answer.
namespace detail {

// One entry of a folder.
struct TFolderEntry {
    std::string name;  // without folder, UTF-8
    bool isFolder;
};

// The entries of a folder (the name ends in a delimiter or is empty for the current folder), "." and
// ".." left out, in no particular order; empty when the folder cannot be read.
std::vector<TFolderEntry> FolderEntries(const std::string& folder);

// True for a character that ends the folder part of a name: "/" on Linux; "\", "/" and the drive's
// ":" on Windows.
bool EndsFolderPart(char c);

}  // namespace detail
