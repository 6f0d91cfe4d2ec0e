#pragma once

#include <string>
#include <vector>

#include "platform/db/detail/FbClientLibrary.h"

namespace detail {

// How a library's dependencies are looked for once it is loaded by its full name.
enum class TDependencySearch {
    // LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR and the default folders (the library's own folder, the
    // program's, System32): never the current folder or PATH. Windows 8 and later, and Windows 7
    // with update KB2533623.
    SafeFolders,
    // LOAD_WITH_ALTERED_SEARCH_PATH: the library's own folder first, then the classic order, from
    // which the current folder is taken out (SetDllDirectoryW).
    AlteredPath,
};

// SafeFolders where this Windows has it, else AlteredPath.
TDependencySearch AvailableDependencySearch();

// Loads the first of `places` (full names) that exists and is a client library of Firebird 3 or
// later of the program's bitness, and keeps it loaded. Throws Exception, in Russian, when none is:
// it names the first file found that failed (of the wrong bitness, too old, or not loadable) and
// what to install, or says that fbclient.dll is nowhere to be found.
TLoadedClientLibrary LoadFirstClientLibrary(const std::vector<std::string>& places, TDependencySearch search);

}  // namespace detail
