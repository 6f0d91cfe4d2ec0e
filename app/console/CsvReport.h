#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/console/ReplacingFile.h"
#include "app/station/TideLogRow.h"

// What one station's run did with the rows it found.
struct TReportedStation {
    std::string Name;               // the station column's text (with many stations)
    std::vector<TTideLogRow> Rows;  // in the order the run tried them
    bool Committed = false;         // the rows the server took were saved
    bool Worked = false;            // the run ended without a failure
};

// The report of the rows found or restored, a CSV file for a spreadsheet (CsvFormat.h): a header
// line, then one line a row in the columns of the console's table, with the station in front when
// stations are worked in one go, and in the last column "Итог" what became of the row:
// "сохранена", "не сохранена" or "отказ сервера". The stations stand in the list's order whatever
// order they end in. The file is written beside its final name and takes its place only when
// complete (TReplacingFile). Thread-safe.
class TCsvReport {
public:
    // Creates the new file and writes the header. Throws Exception when it cannot.
    TCsvReport(const std::string& fileName, bool withStation);

    // Takes the rows of the station at `position` of the list, once its run has ended.
    void AddStation(std::size_t position, TReportedStation station);

    // Writes the stations still waiting for one before them and puts the file in place, when at
    // least one station was worked without a failure: true. Otherwise the file of that name stays
    // as it was: false. Throws Exception when the file cannot be completed (and then leaves the
    // previous file as it was too).
    bool Finish();

private:
    void WriteStation(const TReportedStation& station);

    bool FWithStation;
    std::mutex FLock;
    TReplacingFile FFile;
    std::map<std::size_t, TReportedStation> FWaiting;  // ended before a station ahead of them
    std::size_t FNextPosition = 0;
    bool FAnyWorked = false;
};

// The report's text for what became of `row` of a run that committed or not.
std::string ReportedRowResult(const TTideLogRow& row, bool committed);
