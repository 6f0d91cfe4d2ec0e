#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/run/RestoredRowsTable.h"

class TCsvReport;

// The rows one station's run found: counted, kept for the table when it is to be printed, and
// put into the report when there is one.
class TFoundRows {
public:
    // `report` may be null; `keepTable` keeps every row for Table().
    TFoundRows(std::string station, TCsvReport* report, bool keepTable);

    // Takes a row as the run tried it.
    void Add(const TTideLogRow& row);

    std::int32_t Found() const { return FFound; }
    // Rows the server took (the insertions a commit would keep).
    std::int32_t Taken() const { return FTaken; }
    // The table of every row found (empty unless kept).
    std::string Table() const { return FTable ? FTable->Text() : std::string(); }

private:
    std::string FStation;
    TCsvReport* FReport;
    std::unique_ptr<TRestoredRowsTable> FTable;
    std::int32_t FFound = 0;
    std::int32_t FTaken = 0;
};
