#pragma once

#include <string>

// Entries that somebody else may have put where the errors writer's file goes (the temporary
// folder), made by each system's own means; posix/ and win/ make them.
enum class TPlanted {
    EveryoneMayWrite,  // a file of the user's own that everybody may write
    GroupMayWrite,     // a file of the user's own that its group may write (Windows: every user of
                       // the computer)
    OtherUsersFile,    // Linux, as root: a file of another user
    LinkToAnOwnFile,   // a symbolic link to a file of the user's own beside it
    Folder,            // a folder
    SecondName,        // a file of the user's own with a second name beside it
    OpenToEverybody,   // a file of the user's own that everybody may do anything with (Windows: one
                       // without an access list)
};

// Makes an entry of that kind at `name` with `content` (a file's, or the target's of a link); false,
// with the reason in `why`, when this system or this user cannot.
bool Plant(const std::string& name, TPlanted kind, const std::string& content, std::string& why);

// Whether anybody but the user (and on Windows SYSTEM and the Administrators group) has any right on
// the file at all.
bool OthersHaveRights(const std::string& name);

// Makes an own file that others may read but not write; false where the system cannot keep that.
bool PlantReadableByOthers(const std::string& name, const std::string& content);
