#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/run/RestoredRowsTable.h"

// The rows of a run shown before its commit: the first kPreviewRows in a table, and after them
// every row the server refused, so that the confirmation's details name each refusal; the rows
// left out between them are counted on lines of their own. A run over a large database keeps no
// more rows than that.
class TRestoredRowsPreview {
public:
    static constexpr std::size_t kPreviewRows = 1000;

    // Takes one row as the run found it.
    void Add(const TTideLogRow& row);
    // The table of the rows kept, with a line counting the rows left out wherever some are.
    std::string Text() const;
    // All rows added.
    std::size_t Count() const { return FCount; }

private:
    TRestoredRowsTable FTable;
    std::size_t FCount = 0;
    std::size_t FLeftOut = 0;  // rows left out since the last one kept
};
