#include "app/console/FoundRows.h"

#include "app/console/CsvReport.h"

TFoundRows::TFoundRows(std::string station, TCsvReport* report, bool keepTable)
    : FStation(std::move(station)),
      FReport(report),
      FTable(keepTable ? std::make_unique<TRestoredRowsTable>() : nullptr) {}

void TFoundRows::Add(const TTideLogRow& row) {
    ++FFound;
    if (!row.Refused) ++FTaken;
    if (FTable) FTable->Add(RestoredRowCells(row));
    if (FReport) FReport->Add(FStation, row);
}
