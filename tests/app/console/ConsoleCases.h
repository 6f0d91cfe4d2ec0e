#pragma once

// Station databases and file helpers shared by the tests that run the console program.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/run/StationCases.h"

// A station database as a list names it: "host/port:file".
inline std::string StationName(const TStationTestDatabase& db) {
    return db.Host() + "/" + db.Port() + ":" + db.FilePath();
}

// A station database holding the numbering examples, and `extra` SQL after them.
class TNumberingStation : public TStationTestDatabase {
public:
    explicit TNumberingStation(const std::string& extra = "")
        : TStationTestDatabase(TTestSchema::Station, "console") {
        Execute(std::string(kStation) + NumberingCase() + extra);
    }
    std::string Name() const { return StationName(*this); }
};

// Controller 1 with `count` events a minute apart and no records: every event is restored.
inline std::string ManyMissingEvents(int count) {
    return "SET TERM ^ ;\n"
           "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < " +
           std::to_string(count) +
           ") DO BEGIN INSERT INTO AZSEVENTS (TU_ID, EV_MSGNUM, EV_TIME, EV_PARAM1, EV_OPNUM, EV_CARNUM) "
           "VALUES (1, 518, DATEADD(:i MINUTE TO TIMESTAMP '2024-01-01 00:00:00'), 123, 1001, NULL); i = i + "
           "1; "
           "END END^\nSET TERM ; ^\n";
}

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

// The cells of each row of a CSV report (its byte-order mark and header line left out), for
// reports whose cells hold no ";" of their own.
inline std::vector<std::vector<std::string>> ReportedCells(const std::filesystem::path& report) {
    std::vector<std::vector<std::string>> rows;
    const auto lines = Split(ReadFile(report), "\r\n");
    for (std::size_t i = 1; i < lines.size(); ++i) rows.push_back(Split(lines[i], ";"));
    return rows;
}

// The controller and record number of each row of a CSV report, after `skip` leading columns.
inline TTextRows ReportedRecords(const std::filesystem::path& report, std::size_t skip = 0) {
    TTextRows records;
    for (const auto& cells : ReportedCells(report)) records.push_back({cells.at(skip), cells.at(skip + 1)});
    return records;
}

// The last line a program wrote to a stream or a terminal.
inline std::string LastLine(const std::string& text) {
    const auto lines = Split(text.substr(0, text.find_last_not_of("\r\n") + 1), "\n");
    if (lines.empty()) return {};
    std::string last = lines.back();
    if (!last.empty() && last.back() == '\r') last.pop_back();
    return last;
}
