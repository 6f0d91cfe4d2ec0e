#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/run/RestoredRowsTable.h"

// The rows one station's run found: counted, kept for the table when it is to be printed, and
// kept for the report when there is one (it is written once the run's outcome is known).
class TFoundRows {
public:
    // `keepTable` keeps every row for Table(), `keepForReport` for TakeReportRows().
    TFoundRows(bool keepTable, bool keepForReport);

    // Takes a row as the run tried it.
    void Add(const TTideLogRow& row);

    std::int32_t Found() const { return FFound; }
    // Rows the server took (the insertions a commit would keep).
    std::int32_t Taken() const { return FTaken; }
    // Rows the server refused.
    std::int32_t Refused() const { return FFound - FTaken; }
    // The table of every row found (empty unless kept).
    std::string Table() const { return FTable ? FTable->Text() : std::string(); }
    // Hands over the rows kept for the report (none unless kept).
    std::vector<TTideLogRow> TakeReportRows() { return std::move(FReportRows); }

private:
    std::unique_ptr<TRestoredRowsTable> FTable;
    bool FKeepForReport;
    std::vector<TTideLogRow> FReportRows;
    std::int32_t FFound = 0;
    std::int32_t FTaken = 0;
};
