#include "platform/db/detail/FbClientLibrary.h"

#include "platform/db/win/ClientLibraryLoader.h"
#include "platform/db/win/ClientLibraryPlaces.h"
#include "platform/files/FileSystem.h"

namespace detail {

// The client library of Firebird 3 and later, of the program's bitness.
const char* const TFbClientLibrary::DefaultFileName = "fbclient.dll";

// Never from the current folder: a bare name is looked for by full names in the places of
// ClientLibraryPlaces, a name with a folder is taken from that folder alone.
TLoadedClientLibrary LoadClientLibrary(const std::string& fileName) {
    const bool bare = fileName.find_first_of("\\/:") == std::string::npos;
    const std::vector<std::string> places = bare
                                                ? ClientLibraryPlaces(CurrentClientLibraryFolders(), fileName)
                                                : std::vector<std::string>{ExpandFileName(fileName)};
    return LoadFirstClientLibrary(places, AvailableDependencySearch());
}

}  // namespace detail
