/*
 * Add counts skipped rows and writes their note only when the next kept row arrives; Text appends
 * the note for those still pending.
 */
#include "app/run/RestoredRowsPreview.h"

#include "platform/format/Format.h"

namespace {

std::string LeftOutLine(std::size_t count) {
    return Format("… и ещё %d записей", {static_cast<std::int64_t>(count)});
}

}  // namespace

void TRestoredRowsPreview::Add(const TTideLogRow& row) {
    ++FCount;
    if (FCount > kPreviewRows && !row.Refused) {
        ++FLeftOut;
        return;
    }
    // If rows 1001 and 1002 are accepted and 1003 is refused, a note counting 2 precedes row 1003.
    if (FLeftOut > 0) FTable.AddNote(LeftOutLine(FLeftOut));
    FLeftOut = 0;
    FTable.Add(RestoredRowCells(row));
}

std::string TRestoredRowsPreview::Text() const {
    if (FCount == 0) return {};
    std::string text = FTable.Text();
    if (FLeftOut > 0) text += LeftOutLine(FLeftOut) + "\n";
    return text;
}
