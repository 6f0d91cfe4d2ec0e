#pragma once

#include <string>
#include <vector>

// A station's database as the console reaches it.
struct TStationTarget {
    std::string Host;
    std::string Port;
    std::string Database;

    // "host/port:database", the station's name in the summary and its log lines' tag.
    std::string Name() const { return Host + "/" + Port + ":" + Database; }
};

// The stations of a list: one "host[/port]:database" a line (port 3050 when left out); blank
// lines and lines starting with "#" are skipped. Throws Exception naming the line for one that
// does not have that form.
std::vector<TStationTarget> ParseStationList(const std::string& text);

// ParseStationList over a file's contents. Throws Exception when the file cannot be read.
std::vector<TStationTarget> ReadStationList(const std::string& fileName);
