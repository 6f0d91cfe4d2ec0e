#pragma once

#include <string>

// Follows a name whose last part is a symbolic link to the file it leads to, link by link along a
// chain, as long as each link may be followed safely. A link in a folder that everyone may write
// and that keeps the entries of others (sticky, such as /tmp) is followed only when the user
// running the program or the folder's owner owns it, as the kernel's protected_symlinks rule
// has it; a link anywhere else is followed.
// Returns the first name of the chain that is no link (it need not exist), its folder resolved
// to the one every process reaches it by; the name as given when it is no link; and the link
// where following stops when it may not be followed (or the chain is too long), so that an open
// that refuses links refuses it.
std::string FollowSafeLinks(const std::string& fileName);
