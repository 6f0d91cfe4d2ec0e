#pragma once

#include <string>
#include <vector>

#include "platform/sysutils/win/WinApi.h"

namespace detail {

// The registry key under HKEY_LOCAL_MACHINE where a Firebird installation names its folder, and
// the value that names it.
inline constexpr const wchar_t* kFirebirdInstancesKey =
    L"SOFTWARE\\Firebird Project\\Firebird Server\\Instances";
inline constexpr const wchar_t* kDefaultInstanceValue = L"DefaultInstance";

// The folders of this computer where a Firebird client may lie, each ending in "\" or empty.
struct TClientLibraryFolders {
    // The program's own folder.
    std::string ProgramFolder;
    // The Firebird installation that the registry's view of the program's own bitness names.
    std::string InstanceFolder;
    // For a 32-bit program on 64-bit Windows: the installation that the 64-bit view names, whose
    // WOW64 subfolder holds the 32-bit client of a 64-bit Firebird. Empty otherwise.
    std::string Wow64InstanceFolder;
    // The system folder for programs of this bitness (System32, or SysWOW64 under WOW64).
    std::string SystemFolder;
};

// The folders of this computer, the registry read now.
TClientLibraryFolders CurrentClientLibraryFolders();

// The full names `fileName` is looked for under, in this order: beside the program; in the
// installation's folder (and its bin\, where clients older than Firebird 3 lie, so that such a
// client is named as too old instead of missing); in the 64-bit installation's WOW64\; in the
// system folder. Empty folders are left out, and a name is listed once.
std::vector<std::string> ClientLibraryPlaces(const TClientLibraryFolders& folders,
                                             const std::string& fileName);

// The folder that a text value of the registry names, ending in "\"; empty when the key or the
// value is missing or is no text. `view` is KEY_WOW64_32KEY, KEY_WOW64_64KEY or 0 (the program's
// own view).
std::string RegistryFolder(HKEY root, const wchar_t* key, const wchar_t* value, REGSAM view);

}  // namespace detail
