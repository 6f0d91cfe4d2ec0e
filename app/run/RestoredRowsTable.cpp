/*
 * Turns restored rows into text cells and lays them out as an aligned table. The header, the cells
 * and the number flags are parallel lists of seven columns matched by position alone, so a column
 * added to one must be added to the others. Lines are stored as they come, and Text measures them
 * before it pads, since a late wide cell widens its column from the header down.
 */
#include "app/run/RestoredRowsTable.h"

#include <algorithm>

#include "platform/datetime/DateTime.h"
#include "platform/format/Format.h"

namespace {

// Litres are held in ten-thousandths: 255000 becomes 25.5, shown with two decimals.
constexpr double kTenThousandths = 10000.0;
constexpr const char* kColumnGap = "  ";

// Characters of a UTF-8 text: every byte that does not continue a character.
std::size_t CharacterCount(const std::string& text) {
    // A continuation byte has the form 10xxxxxx, so the mask leaves 0x80: the three bytes of "№"
    // count as one character.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string NamedNumber(const std::string& name, int32_t number) {
    if (number <= 0) return name;
    return name.empty() ? Format("№%d", {number}) : Format("%s (№%d)", {name, number});
}

std::vector<std::string> RestoredRowsHeader() {
    return {"Контроллер", "Запись", "Время", "Оператор", "Авто", "Литры", "Отказ сервера"};
}

std::vector<std::string> RestoredRowCells(const TTideLogRow& row) {
    return {Format("%d", {row.Controller}),
            Format("%d", {row.RecordNumber}),
            DateTimeToStr(row.Time),
            NamedNumber(row.OpShortName, row.OpNumber),
            NamedNumber(row.CarText, row.CarNumber),
            Format("%.2f", {static_cast<double>(row.Litres) / kTenThousandths}),
            row.Refused ? "да" : ""};
}

std::vector<bool> RestoredRowsNumberColumns() {
    return {true, true, false, false, false, true, false};
}

TTextTable::TTextTable(std::vector<std::string> header, std::vector<bool> numberColumns)
    : FNumberColumns(std::move(numberColumns)) {
    // Missing flags become false, so RowText can index a flag for each header column.
    FNumberColumns.resize(header.size(), false);
    FLines.push_back({std::move(header)});
}

void TTextTable::Add(std::vector<std::string> cells) {
    FLines.push_back({std::move(cells)});
}

void TTextTable::AddNote(std::string text) {
    FLines.push_back({{std::move(text)}, true});
}

std::string TTextTable::Text() const {
    // The constructor stores the header first, so front() exists and fixes the number of columns.
    std::vector<std::size_t> widths(FLines.front().Cells.size(), 0);
    for (const auto& line : FLines) {
        if (line.Note) continue;
        for (std::size_t i = 0; i < line.Cells.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], CharacterCount(line.Cells[i]));
    }
    std::string text;
    for (const auto& line : FLines)
        text += (line.Note ? line.Cells.front() : RowText(line.Cells, widths)) + "\n";
    return text;
}

std::string TTextTable::RowText(const std::vector<std::string>& cells,
                                const std::vector<std::size_t>& widths) const {
    std::string shown;
    for (std::size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
        // Text measured this same cell, so the width is at least its count and the unsigned
        // subtraction cannot wrap.
        const std::string padding(widths[i] - CharacterCount(cells[i]), ' ');
        if (i > 0) shown += kColumnGap;
        shown += FNumberColumns[i] ? padding + cells[i] : cells[i] + padding;
    }
    // The last column's padding would only trail the line.
    shown.erase(shown.find_last_not_of(' ') + 1);
    return shown;
}
