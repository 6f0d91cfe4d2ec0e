#include "platform/files/FileLinks.h"

// Windows keeps the temporary folder per user and lets only a privileged user make symbolic links, so
// a link that another user planted for the program's logs does not arise: a name is used as it is
// given, and the system follows the links on the way. Opening with fmNoFollow still refuses a name
// that is a link itself.
std::string FollowSafeLinks(const std::string& fileName) {
    return fileName;
}
