#pragma once

#include <chrono>

// How many rows the next batch of restored rows holds. The first rows go one a batch: they measure
// the round trip before anything is risked on a link of unknown speed, and keep a short run's
// insertion row by row, as quick to start as ever. Then the size doubles while a batch answers within half
// the time budget and halves when one takes longer than the budget, so that a batch stays short in time (a
// cancel waits at most for one batch), never beyond the most rows the server takes in one block.
class TBatchSize {
public:
    using TDuration = std::chrono::steady_clock::duration;

    // The time one batch should take at most.
    static constexpr TDuration kBudget = std::chrono::milliseconds(250);
    // Rows sent one a batch at the start.
    static constexpr int kFirstSingleRows = 8;

    // With no single rows first, the batches start as large as they may be.
    explicit TBatchSize(int mostRows, int firstSingleRows = kFirstSingleRows);

    int Rows() const noexcept { return FRows; }
    int MostRows() const noexcept { return FMost; }
    // The first rows, which go one a batch, are not all answered yet.
    bool InFirstSingleRows() const noexcept { return FSinglesLeft > 0; }

    // A batch of `rows` was answered after `elapsed`.
    void Answered(int rows, TDuration elapsed) noexcept;
    // The server took no more than `rows` rows in one batch.
    void Limit(int rows) noexcept;

private:
    int FMost;
    int FRows;
    int FSinglesLeft;
};
