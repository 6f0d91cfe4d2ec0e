#pragma once

#include <string>
#include <vector>

namespace detail {

// The folders where Windows installs programs for every computer's users, each ending in "\": the
// known folders Program Files and Program Files (x86) and, for a 32-bit program on 64-bit Windows
// (to which the known folders give the 32-bit one only), the 64-bit one (%ProgramW6432%). A
// program there is an installed copy, which never writes beside itself, even when it runs
// elevated and could.
std::vector<std::string> ProgramFilesFolders();

// A folder's name as it compares with another: absolute, "\" between the parts, no "." or "..",
// long names instead of 8.3 ones (where the folder exists), ending in "\".
std::string ComparableFolder(const std::string& folder);

// Whether `folder` is `root` or lies within it. Both are made comparable first, and the names are
// compared without regard to case, as the file system compares them.
bool LiesWithin(const std::string& folder, const std::string& root);

}  // namespace detail
