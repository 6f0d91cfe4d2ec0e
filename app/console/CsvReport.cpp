/*
 * Writes the CSV report while stations finish in any order. The constructor writes the header,
 * AddStation writes a station as soon as those before it are written, and Finish writes the rest
 * and puts the file in place. One lock guards the waiting map, the next position and the file, so
 * WriteStation must be called with it held.
 */
#include "app/console/CsvReport.h"

#include "app/console/CsvFormat.h"
#include "app/run/RestoredRowsTable.h"

namespace {

// The table's columns, with the row's outcome where the table tells only of a refusal.
std::vector<std::string> ReportHeader(bool withStation) {
    std::vector<std::string> header = RestoredRowsHeader();
    header.back() = "Итог";
    if (withStation) header.insert(header.begin(), "Станция");
    for (std::string& cell : header) cell = CsvTextCell(cell);
    return header;
}

// The order of the cells must match the columns of RestoredRowsHeader; nothing checks it.
std::vector<std::string> ReportCells(const TTideLogRow& row, bool committed) {
    return {CsvNumberCell(row.Controller),
            CsvNumberCell(row.RecordNumber),
            CsvDateTimeCell(row.Time),
            CsvTextCell(NamedNumber(row.OpShortName, row.OpNumber)),
            CsvTextCell(NamedNumber(row.CarText, row.CarNumber)),
            CsvLitresCell(row.Litres),
            CsvTextCell(ReportedRowResult(row, committed))};
}

}  // namespace

std::string ReportedRowResult(const TTideLogRow& row, bool committed) {
    // A refusal goes first: a refused row was not saved even when the run committed.
    if (row.Refused) return "отказ сервера";
    return committed ? "сохранена" : "не сохранена";
}

TCsvReport::TCsvReport(const std::string& fileName, bool withStation)
    : FWithStation(withStation), FFile(fileName) {
    // The mark has to be the first bytes of the file, ahead of the header.
    FFile.Write(kCsvByteOrderMark);
    FFile.Write(CsvLine(ReportHeader(withStation)));
}

void TCsvReport::AddStation(std::size_t position, TReportedStation station) {
    const std::lock_guard lock(FLock);
    FAnyWorked = FAnyWorked || station.Worked;
    // Positions count from 0. If the stations end in the order 2, 0, 1, then 2 waits, 0 is written
    // at once, and 1 brings 2 out after it.
    FWaiting.emplace(position, std::move(station));
    // Only the stations next in the list's order are written; the others wait for them.
    for (auto next = FWaiting.find(FNextPosition); next != FWaiting.end();
         next = FWaiting.find(FNextPosition)) {
        WriteStation(next->second);
        FWaiting.erase(next);
        ++FNextPosition;
    }
}

bool TCsvReport::Finish() {
    const std::lock_guard lock(FLock);
    if (!FAnyWorked) return false;
    // Stations are left here when a position before them was never added; the map's order still
    // keeps them in the list's order.
    for (const auto& [position, station] : FWaiting) WriteStation(station);
    FWaiting.clear();
    FFile.Replace();
    return true;
}

void TCsvReport::WriteStation(const TReportedStation& station) {
    for (const TTideLogRow& row : station.Rows) {
        std::vector<std::string> cells = ReportCells(row, station.Committed);
        if (FWithStation) cells.insert(cells.begin(), CsvTextCell(station.Name));
        FFile.Write(CsvLine(cells));
    }
}
