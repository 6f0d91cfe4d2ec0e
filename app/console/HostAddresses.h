#pragma once

#include <string>
#include <vector>

// The numeric addresses ("127.0.0.1", "::1") that the system's resolver gives `host`, sorted and
// without repeats; an IPv6 address may stand in brackets ("[::1]"). Empty when the host does not
// resolve: the caller then has only the host's name to go by. May wait for the name service. One
// file per system (posix/, win/): Windows resolves the name in UTF-16.
std::vector<std::string> HostAddresses(const std::string& host);
