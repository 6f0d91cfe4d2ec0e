#pragma once

#include <string>

// A test's own reading and writing of whole files, by UTF-8 names, on both systems.

// The whole content of a file; empty when it does not exist or cannot be read.
std::string ReadBytes(const std::string& fileName);
// Writes (replaces) a file with these bytes.
void WriteBytes(const std::string& fileName, const std::string& bytes);
// Creates a folder (its parent must exist); true when it is there afterwards.
bool MakeFolder(const std::string& folderName);
