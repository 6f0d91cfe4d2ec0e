#pragma once

#include <string>
#include <vector>

#include "app/station/TideLogRow.h"

// The columns in which the rows to be restored are shown, in the console and in the
// confirmation box alike: controller, record number, time, operator, car, litres and whether
// the server refused the row.
std::vector<std::string> RestoredRowsHeader();

// The cells of one row under RestoredRowsHeader, with the system's date, time and decimal
// separator as the log writes them.
std::vector<std::string> RestoredRowCells(const TTideLogRow& row);

// An operator or a car as the log names them: the name and, where the event gave one, its number
// ("Петров (№1001)", "№1001").
std::string NamedNumber(const std::string& name, int32_t number);

// The columns of RestoredRowsHeader that hold numbers.
std::vector<bool> RestoredRowsNumberColumns();

// Builds an aligned plain-text table of rows, one line each, under a header line; every line
// ends with "\n". Numbers stand right in their columns, texts left. Notes stand between the
// rows on lines of their own, outside the columns.
class TTextTable {
public:
    TTextTable(std::vector<std::string> header, std::vector<bool> numberColumns);
    // Adds one row's cells, as many as the header has.
    void Add(std::vector<std::string> cells);
    // Adds a line of text after the rows so far, which the columns do not count.
    void AddNote(std::string text);
    // The table, columns padded to their widest cell (counted in characters, not bytes).
    std::string Text() const;

private:
    struct TLine {
        std::vector<std::string> Cells;  // a note's text is its one cell
        bool Note = false;
    };
    std::string RowText(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) const;

    std::vector<bool> FNumberColumns;
    std::vector<TLine> FLines;
};

// The table of rows to be restored: RestoredRowsHeader over RestoredRowCells.
class TRestoredRowsTable : public TTextTable {
public:
    TRestoredRowsTable() : TTextTable(RestoredRowsHeader(), RestoredRowsNumberColumns()) {}
};
