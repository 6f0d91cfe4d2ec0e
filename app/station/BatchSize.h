#pragma once

#include <chrono>

// How many rows the next batch of restored rows holds. The first row goes alone: it measures the
// round trip, and a run of one row needs no block. The batches then start small, so that a link or a
// server slower than thought risks little, and grow fast while a batch answers well within the time
// budget: four times while it takes less than an eighth of it, twice while less than half. A batch that
// takes longer than the budget halves the size, so that a batch stays short in time (a cancel waits at
// most for one batch); the size never passes the most rows the server takes in one block.
class TBatchSize {
public:
    using TDuration = std::chrono::steady_clock::duration;

    // The time one batch should take at most.
    static constexpr TDuration kBudget = std::chrono::milliseconds(250);
    // Rows sent one a batch at the start.
    static constexpr int kFirstSingleRows = 1;
    // Rows of the first batch after them.
    static constexpr int kFirstBatchRows = 16;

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
