#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "app/station/BatchSize.h"
#include "app/station/TideLogRow.h"
#include "platform/db/IBDataSet.h"

class TQLXLogger;

// Inserts restored rows many to a round trip: an executable block of row slots (TideLogBlockSql),
// prepared once, takes a batch of queued rows in one execution. The first rows of a run go one by
// one through the one-row insert (TBatchSize); the block is prepared after them. The block stops at the first
// row the server refuses; that row then goes alone through the one-row insert (InsertTideLogRow), whose
// result counts and whose log line carries the server's message, and the next batch starts after it.
// So what a failure of an insertion means is decided by IsRowRefusal alone (RowRefusal.h).
//
// Every row is answered in the order it was added: its log line is written and `onAnswered` is
// called with it (Refused set) once its batch's answer is known. A failure that ends the run throws
// EIBError (the queued rows stay unanswered), and so does any failure of a block's execution, after
// which it is not known which rows stayed. A block the server cannot prepare (too many rows for one
// request, or no such statement on the server) is prepared again with half the slots, down to one,
// and then the rows go through the one-row insert.
class TTideLogBatchInsertion {
public:
    using TAnswered = std::function<void(const TTideLogRow& row)>;

    // The most rows one block holds: a request of the server holds at most 255 contexts, and this
    // many were measured to prepare and run on Firebird 3.
    static constexpr int kMostBlockRows = 128;

    // Inserts through dsTideLogW's database and transaction, and through dsTideLogW itself for
    // one row; the first `firstSingleRows` rows go one a batch (TBatchSize).
    TTideLogBatchInsertion(TIBDataSet& dsTideLogW, TQLXLogger& log, TAnswered onAnswered,
                           int mostBlockRows = kMostBlockRows,
                           int firstSingleRows = TBatchSize::kFirstSingleRows);

    // Queues `row`, and sends the queued rows once they fill a batch.
    void Add(TTideLogRow row);
    // Sends every queued row.
    void Flush();

    // Rows one batch holds at most by now (smaller after the server's limits).
    int MostRows() const noexcept { return FSize.MostRows(); }

private:
    void SendBatch();
    bool PrepareBlock();
    int ExecuteBlock(int rows);
    void SetSlot(int slot, const TTideLogRow* row);
    void SendOneRow();
    void Answer(TTideLogRow& row, bool inserted);

    TIBDataSet& FOneRow;
    TQLXLogger& FLog;
    TAnswered FOnAnswered;
    TIBDataSet FBlock;
    // The block's parameters, looked up once: the fields of slot i from i * kSlotFields on.
    std::vector<TIBParam*> FParams;
    int FSlots = 0;  // slots of the prepared block; 0 when there is none
    bool FBlockRefused = false;
    TBatchSize FSize;
    std::deque<TTideLogRow> FQueue;
};
