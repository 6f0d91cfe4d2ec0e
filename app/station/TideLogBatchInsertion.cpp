#include "app/station/TideLogBatchInsertion.h"

#include <algorithm>

#include "app/station/RowRefusal.h"
#include "app/station/TideLogBlockSql.h"
#include "app/station/TideLogInsertion.h"

namespace {

// A slot's parameters, in the order FParams holds them.
constexpr const char* kSlotFields[] = {"U", "TU", "REC", "OFC", "OP", "CAR", "TM", "LT"};
constexpr int kFieldCount = sizeof(kSlotFields) / sizeof(kSlotFields[0]);
enum TSlotField { sfUsed, sfController, sfRecord, sfOffice, sfOperator, sfCar, sfTime, sfLitres };

void SetPositiveOrNull(TIBParam& param, int32_t value) {
    if (value > 0)
        param.SetAsInteger(value);
    else
        param.Clear();
}

}  // namespace

TTideLogBatchInsertion::TTideLogBatchInsertion(TIBDataSet& dsTideLogW, TQLXLogger& log, TAnswered onAnswered,
                                               int mostBlockRows, int firstSingleRows)
    : FOneRow(dsTideLogW),
      FLog(log),
      FOnAnswered(std::move(onAnswered)),
      FSize(mostBlockRows, firstSingleRows) {
    FBlock.SetDatabase(dsTideLogW.Database());
    FBlock.SetTransaction(dsTideLogW.Transaction());
}

void TTideLogBatchInsertion::Add(TTideLogRow row) {
    FQueue.push_back(std::move(row));
    if (static_cast<int>(FQueue.size()) >= FSize.Rows()) SendBatch();
}

void TTideLogBatchInsertion::Flush() {
    while (!FQueue.empty()) SendBatch();
}

void TTideLogBatchInsertion::SendBatch() {
    // The first rows go through the one-row insert: a short run needs no block, whose preparation
    // costs more than a few rows.
    if (FSize.InFirstSingleRows() || !PrepareBlock()) {
        SendOneRow();
        return;
    }
    const int rows = std::min(static_cast<int>(FQueue.size()), FSize.Rows());
    const auto started = std::chrono::steady_clock::now();
    // A failure of the execution itself ends the run: whether some of the rows stayed is not
    // known then, and sending them again could insert them twice.
    const int refused = ExecuteBlock(rows);
    FSize.Answered(rows, std::chrono::steady_clock::now() - started);
    const int inserted = refused < 0 ? rows : refused;
    for (int i = 0; i < inserted; ++i) {
        Answer(FQueue.front(), true);
        FQueue.pop_front();
    }
    if (refused >= 0) SendOneRow();
}

bool TTideLogBatchInsertion::PrepareBlock() {
    while (FSlots != FSize.MostRows() && !FBlockRefused) {
        FSlots = FSize.MostRows();
        FBlock.SetSelectSQL(TideLogBlockSql(FSlots));
        try {
            FParams.clear();
            for (int slot = 0; slot < FSlots; ++slot)
                for (const char* field : kSlotFields)
                    FParams.push_back(&FBlock.ParamByName(TideLogSlotParam(field, slot)));
        } catch (const std::exception& failure) {
            if (!IsRowRefusal(failure)) throw;
            // Too many rows for one request of the server, or no block at all on this server.
            FBlockRefused = FSlots == 1;
            FSize.Limit(FSlots / 2);
        }
    }
    return !FBlockRefused;
}

int TTideLogBatchInsertion::ExecuteBlock(int rows) {
    for (int slot = 0; slot < FSlots; ++slot)
        SetSlot(slot, slot < rows ? &FQueue[static_cast<size_t>(slot)] : nullptr);
    FBlock.ExecProcedure();
    const TIBField refused = FBlock.FieldByName("REFUSED");
    const int slot = refused.IsNull() ? -1 : refused.AsInteger();
    FBlock.Close();
    return slot < rows ? slot : -1;
}

void TTideLogBatchInsertion::SetSlot(int slot, const TTideLogRow* row) {
    TIBParam* const* param = &FParams[static_cast<size_t>(slot * kFieldCount)];
    param[sfUsed]->SetAsInteger(row ? 1 : 0);
    if (!row) return;
    param[sfController]->SetAsInteger(row->Controller);
    param[sfRecord]->SetAsInteger(row->RecordNumber);
    SetPositiveOrNull(*param[sfOffice], row->Office);
    SetPositiveOrNull(*param[sfOperator], row->OpId);
    SetPositiveOrNull(*param[sfCar], row->CarId);
    param[sfTime]->SetAsDateTime(row->Time);
    param[sfLitres]->SetAsFloat(LitresAsFloat(row->Litres));
}

void TTideLogBatchInsertion::SendOneRow() {
    TTideLogRow& row = FQueue.front();
    const auto started = std::chrono::steady_clock::now();
    // Logs its own line, with the server's message when the row is refused.
    InsertTideLogRow(FOneRow, FLog, row);
    FSize.Answered(1, std::chrono::steady_clock::now() - started);
    if (FOnAnswered) FOnAnswered(row);
    FQueue.pop_front();
}

void TTideLogBatchInsertion::Answer(TTideLogRow& row, bool inserted) {
    row.Refused = !inserted;
    if (inserted) LogInsertedRow(FLog, row);
    if (FOnAnswered) FOnAnswered(row);
}
