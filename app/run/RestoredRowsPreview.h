#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/run/RestoredRowsTable.h"

// The rows of a run shown before its commit: the first kPreviewRows in a table and a count of
// the rest, so that a run over a large database keeps no more than that.
class TRestoredRowsPreview {
public:
    static constexpr std::size_t kPreviewRows = 1000;

    // Takes one row as the run found it.
    void Add(const TTideLogRow& row);
    // The table of the rows kept, and a line counting the rest when there are more.
    std::string Text() const;
    // All rows added.
    std::size_t Count() const { return FCount; }

private:
    TRestoredRowsTable FTable;
    std::size_t FCount = 0;
};
