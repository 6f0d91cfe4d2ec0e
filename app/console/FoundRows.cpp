/*
 * Counts the rows a run found and stores their contents only for the outputs asked for, so that a
 * run without table or report keeps just the counts.
 */
#include "app/console/FoundRows.h"

TFoundRows::TFoundRows(bool keepTable, bool keepForReport)
    : FTable(keepTable ? std::make_unique<TRestoredRowsTable>() : nullptr), FKeepForReport(keepForReport) {}

void TFoundRows::Add(const TTideLogRow& row) {
    ++FFound;
    if (!row.Refused) ++FTaken;
    if (FTable) FTable->Add(RestoredRowCells(row));
    if (FKeepForReport) FReportRows.push_back(row);
}
