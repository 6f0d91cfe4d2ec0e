#pragma once

#include <string>

#include "platform/sysutils/win/WinApi.h"

// The tests' own changes to a file's access list on Windows, and a look at it.

// Grants a well-known principal (WinWorldSid: everybody, WinBuiltinUsersSid: every user of the
// computer) these rights on the file, beside what its access list grants already. False also when the
// system did not keep the entry (Wine keeps only what Unix modes can say).
bool GrantFileRights(const std::string& name, WELL_KNOWN_SID_TYPE principal, DWORD rights);

// Takes the file's access list away altogether: everybody may then do everything with it.
bool RemoveAccessList(const std::string& name);

// Whether the file's access list grants anything to anybody but the process's user, the owner its
// token gives new objects, SYSTEM, the Administrators group and OWNER RIGHTS; true without a list.
bool OthersHaveFileRights(const std::string& name);

// Whether the system keeps a file's access list as it is given (Windows does; Wine keeps only what
// Unix modes can say), tried on a new file of this name, which is removed again.
bool SystemKeepsAccessLists(const std::string& probeName);
