#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A station's database as the console reaches it.
struct TStationTarget {
    std::string Host;  // an IPv6 address keeps its brackets ("[::1]"), as the connection string needs
    std::string Port;  // a number from 1 to 65535, written without leading zeros
    std::string Database;
    int Line = 0;  // the line of the station list that names it; 0 outside a list

    // "host/port:database", the station's name in the summary and its log lines' tag.
    std::string Name() const { return Host + "/" + Port + ":" + Database; }
};

// The port of a server: a decimal number from 1 to 65535 and nothing else; nothing otherwise.
std::optional<int> ParsePortNumber(std::string_view text);

// The stations of a list: one "host[/port]:database" a line, port 3050 when left out; an IPv6
// host stands in brackets ("[::1]/3050:/db", "[fe80::1]:/db"). A byte-order mark at the start is
// skipped, blank lines too; a line whose first character other than a blank is "#" is a comment
// (a "#" further on belongs to the database's name). Throws Exception naming the line for one
// that does not have that form (a Windows path without a host, "C:\DB\X.GDB", among them, or a
// port outside 1 to 65535), and for a list that names no station at all.
std::vector<TStationTarget> ParseStationList(const std::string& text);

// ParseStationList over a file's contents. Throws Exception when the file cannot be read.
std::vector<TStationTarget> ReadStationList(const std::string& fileName);
