/*
 * Builds the planted entries with Windows access lists, links and attributes in place of mode
 * bits. Plant makes the entry for a kind and returns true once it is in place; where the system or
 * the account is known to stand in the way, it returns false with a reason in why.
 * PlantReadableByOthers first probes whether access lists are kept and gives up without a reason
 * text if they are not.
 */
#include "tests/logger/core/PlantedEntries.h"

#include "platform/files/FileSystem.h"
#include "platform/files/win/WidePath.h"
#include "platform/sysutils/win/WinApi.h"
#include "tests/support/system/FileBytes.h"
#include "tests/support/system/win/FileRights.h"

namespace {

constexpr const char* kAccessListNotKept =
    "the system did not keep the access list entry (Wine keeps only what Unix modes can say)";

std::string Beside(const std::string& name, const std::string& other) {
    return ExtractFilePath(name) + other;
}

}  // namespace

bool Plant(const std::string& name, TPlanted kind, const std::string& content, std::string& why) {
    switch (kind) {
        case TPlanted::EveryoneMayWrite:
            WriteBytes(name, content);
            if (GrantFileRights(name, WinWorldSid, FILE_GENERIC_WRITE)) return true;
            why = kAccessListNotKept;
            return false;
        case TPlanted::GroupMayWrite:
            // Windows has no owning group with rights of its own; every user of the computer is the
            // nearest such group.
            WriteBytes(name, content);
            if (GrantFileRights(name, WinBuiltinUsersSid, FILE_GENERIC_WRITE)) return true;
            why = kAccessListNotKept;
            return false;
        // Nothing is written for this kind, so no file is left at name.
        case TPlanted::OtherUsersFile:
            why = "only a program with the right to restore files may give a file another owner";
            return false;
        case TPlanted::LinkToAnOwnFile:
            WriteBytes(Beside(name, "own.log"), content);
            // The last argument 0 makes a link to a file; a link to a folder would need another
            // flag.
            if (CreateSymbolicLinkW(detail::WidePath(name).c_str(),
                                    detail::WidePath(Beside(name, "own.log")).c_str(), 0)) {
                // Creation alone is not trusted: for a link this call returns the attributes of
                // the link itself, not of its target, so the reparse point bit tells whether a
                // link is really there.
                const DWORD attributes = GetFileAttributesW(detail::WidePath(name).c_str());
                // The failure value has all bits set and would pass the bit test, so it is ruled
                // out first.
                if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
                    return true;
                why = "the system does not show the link as one (Wine's points nowhere it can follow)";
                return false;
            }
            why = "this account may not make symbolic links";
            return false;
        case TPlanted::Folder:
            return MakeFolder(name);
        case TPlanted::SecondName:
            WriteBytes(name, content);
            // The new name comes first and the existing file second, the reverse of the order
            // link() takes.
            return CreateHardLinkW(detail::WidePath(Beside(name, "second.log")).c_str(),
                                   detail::WidePath(name).c_str(), nullptr) != 0;
        case TPlanted::OpenToEverybody:
            WriteBytes(name, content);
            // On Windows a file without an access list grants everybody full access, whereas an
            // empty list would grant nobody any.
            return RemoveAccessList(name);
    }
    return false;
}

bool OthersHaveRights(const std::string& name) {
    return OthersHaveFileRights(name);
}

bool PlantReadableByOthers(const std::string& name, const std::string& content) {
    // A claim's result can only be seen where access lists are kept as given.
    if (!SystemKeepsAccessLists(Beside(name, "probe.log"))) return false;
    WriteBytes(name, content);
    return GrantFileRights(name, WinWorldSid, FILE_GENERIC_READ);
}
