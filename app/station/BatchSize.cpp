/*
 * Adapts the size of the next batch to how quickly the last one was answered, within a ceiling.
 */
#include "app/station/BatchSize.h"

#include <algorithm>

TBatchSize::TBatchSize(int mostRows, int firstSingleRows)
    : FMost(std::max(1, mostRows)), FRows(firstSingleRows > 0 ? 1 : FMost), FSinglesLeft(firstSingleRows) {}

void TBatchSize::Answered(int rows, TDuration elapsed) noexcept {
    if (FSinglesLeft > 0) {
        FSinglesLeft -= rows;
        if (FSinglesLeft <= 0) FRows = std::min(kFirstBatchRows, FMost);
        return;
    }
    // With the 250 ms budget, a full batch of 16 answered in 20 ms leads to 64, in 100 ms to 32.
    if (elapsed > kBudget)
        FRows = std::max(1, FRows / 2);
    else if (rows >= FRows && elapsed < kBudget / 8)
        FRows = std::min(FRows * 4, FMost);
    else if (rows >= FRows && elapsed < kBudget / 2)
        FRows = std::min(FRows * 2, FMost);
}

void TBatchSize::Limit(int rows) noexcept {
    FMost = std::max(1, rows);
    FRows = std::min(FRows, FMost);
}
