#pragma once

#include <string>
#include <vector>

// File names are UTF-8 in the system's own form: "/" ends a folder on Linux; "\" (or "/") on
// Windows, where names may begin with a drive ("C:") or a server's share ("\\server\share\").

// The folder delimiter of the system: "/" on Linux, "\" on Windows.
extern const char PathDelim;

// True when the name is an existing regular file (a folder is no file).
bool FileExists(const std::string& fileName);

// True when the name is an existing folder.
bool DirectoryExists(const std::string& folderName);

// Deletes a file; false (with the reason for GetLastError) when it cannot.
bool DeleteFile(const std::string& fileName);

// Renames or moves a file; false when it cannot, also when newName already exists.
bool RenameFile(const std::string& oldName, const std::string& newName);

// Names (without folder) of the entries of a folder that match the pattern's last part, which may
// hold "*" (any characters) and "?" (one character); "*.*" matches every name. Case counts.
// Folders are listed only when asked for; "." and ".." never. Sorted; empty when the folder
// cannot be read.
std::vector<std::string> FindFiles(const std::string& pattern, bool includeFolders = false);

// True when name matches mask with "*" and "?" as in FindFiles.
bool MatchesMask(const std::string& name, const std::string& mask);

// The folder part of a name, up to and including the last delimiter (on Windows also a drive's ":");
// empty when it has none.
std::string ExtractFilePath(const std::string& fileName);
// The name without its folder part.
std::string ExtractFileName(const std::string& fileName);
// The extension with its dot ("log.txt" gives ".txt"); empty when the name part has no dot.
std::string ExtractFileExt(const std::string& fileName);
// The name with its extension replaced by extension (which brings its own dot).
std::string ChangeFileExt(const std::string& fileName, const std::string& extension);
// The absolute form of a name: relative to the current folder (on Windows: drive), "." and ".." parts
// resolved.
std::string ExpandFileName(const std::string& fileName);
// The name ending in PathDelim (or in another delimiter it ends in already).
std::string IncludeTrailingPathDelimiter(const std::string& path);
