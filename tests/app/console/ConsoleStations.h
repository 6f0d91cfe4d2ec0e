#pragma once

// What the console's tests share: a station with the numbering examples, named as a list names
// it, and reading what the program wrote.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/run/StationCases.h"

// A station database holding the numbering examples.
class TNumberingStation : public TStationTestDatabase {
public:
    TNumberingStation() : TStationTestDatabase(TTestSchema::Station, "console") {
        Execute(std::string(kStation) + NumberingCase());
    }
    std::string Name() const { return Host() + "/" + Port() + ":" + FilePath(); }
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos;
         start = end + separator.size())
        parts.push_back(text.substr(start, end - start));
    if (start < text.size()) parts.push_back(text.substr(start));
    return parts;
}
