#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "app/station/TideLogRow.h"

// The report of the rows found or restored: UTF-8 CSV with a header line, in the columns of the
// table, with the station in front when stations are worked in one go. Thread-safe.
class TCsvReport {
public:
    // Creates (or empties) the file and writes the header. Throws Exception when the file cannot
    // be written.
    TCsvReport(const std::string& fileName, bool withStation);
    // Closes the file. Throws Exception when what was written did not reach the file.
    void Close();

    // Adds one row of `station` (ignored without the station column).
    void Add(const std::string& station, const TTideLogRow& row);

private:
    struct TCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    void WriteLine(const std::string& line);

    std::string FFileName;
    bool FWithStation;
    std::mutex FLock;
    std::unique_ptr<std::FILE, TCloser> FFile;
};
