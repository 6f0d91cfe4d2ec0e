#include "app/run/RestoredRowsPreview.h"

#include "platform/format/Format.h"

void TRestoredRowsPreview::Add(const TTideLogRow& row) {
    if (FCount < kPreviewRows) FTable.Add(RestoredRowCells(row));
    ++FCount;
}

std::string TRestoredRowsPreview::Text() const {
    if (FCount == 0) return {};
    std::string text = FTable.Text();
    if (FCount > kPreviewRows)
        text += Format("… и ещё %d записей\n", {static_cast<std::int64_t>(FCount - kPreviewRows)});
    return text;
}
