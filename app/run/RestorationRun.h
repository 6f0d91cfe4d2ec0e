#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/run/RecordNumbering.h"
#include "app/run/RestoredRowsPreview.h"
#include "app/run/RunProgress.h"
#include "app/station/TideLogBatchInsertion.h"
#include "app/station/TideLogRow.h"

class TStationComponents;
class TMessageBoxes;
class TQLXLogger;
class TRestoredRecords;
class TCancelWatcher;

// The four inputs of a run as the main window's boxes hold them at the click.
struct TRunInputs {
    std::string FileName;  // the database file as the server sees it
    std::string Host;
    std::string Port;
    std::string Password;  // empty: no password is sent
    // A restoration takes its turn among the restorations of the database (RestorationGuard.h);
    // a check (false), which its caller never lets commit, neither waits for them nor stops them.
    bool Restoring = true;
};

// One restoration run: connects, reads every dispensing event of the version-2 controllers,
// restores each missing dispensing record with the controller's next record number, all in one
// transaction, and commits only when the user confirms. Everything not committed is rolled back
// and the database is disconnected on every way out. Runs on the calling thread; from the
// viewer's making to the question, a cancel watcher thread (CancelWatcher.h) stops a call that
// waits on the server as soon as the user cancels.
class TRestorationRun {
public:
    TRestorationRun(TStationComponents& components, TMessageBoxes& boxes, TQLXLogger& log,
                    TViewerFactory viewers);
    ~TRestorationRun();
    TRestorationRun(const TRestorationRun&) = delete;
    TRestorationRun& operator=(const TRestorationRun&) = delete;

    // Runs once. Throws the failure that ended the run (EIBError of the database, EProgressCancelByUser
    // after a cancel, also one that stopped the server's work on a call, ERestorationBusy when
    // another restoration holds the database, ERowsRefused when the server refused every row to
    // restore) once everything is rolled back and closed, and its end is in the log (RunEndLog.h).
    void Execute(const TRunInputs& inputs);

    // Rows inserted with success in this run (committed or not).
    std::int32_t InsertedCount() const { return FInsertedCount; }

    // Called on the run's thread with every row the run tries to restore, refused ones included,
    // once the server has answered its insertion.
    using TRowSink = std::function<void(const TTideLogRow&)>;
    void SetRowSink(TRowSink sink) { FRowSink = std::move(sink); }

private:
    void ConnectAndWork(const TRunInputs& inputs);
    void Connect(const TRunInputs& inputs);
    void WorkInTransaction();
    void RollBackAfterFailure() noexcept;
    // Raises the failure of the user's cancel.
    [[noreturn]] void ThrowCancel() const;
    void WatchForCancel();
    // Stops the cancel watcher before anything ends the transaction and withdraws a cancel that
    // reached the server too late to meet its call.
    void StopWatchingForCancel() noexcept;
    void ScanEvents();
    void FetchAllRows();
    void ExamineRow();
    void RestoreMissing(std::int32_t controller);
    // Counts and shows a row whose insertion the server has answered.
    void RowAnswered(const TTideLogRow& row);
    bool RecogniseRestoredRecord(std::int32_t controller);
    void Decide();
    void CloseAll() noexcept;
    void ShowLine(std::int32_t id, const std::string& text, std::uint32_t color);

    TStationComponents& FComponents;
    TMessageBoxes& FBoxes;
    TQLXLogger& FLog;
    TViewerFactory FViewers;
    std::unique_ptr<TRunProgress> FViewer;
    std::unique_ptr<TCancelWatcher> FCancelWatcher;
    bool FCancelReachedServer = false;  // the watcher stopped a call on the server
    std::unique_ptr<TRestoredRecords> FRestored;
    std::unique_ptr<TTideLogBatchInsertion> FInsertion;
    TRecordNumbering FNumbering;
    std::int32_t FInsertedCount = 0;
    std::int32_t FRefusedCount = 0;  // rows the server refused in this run
    bool FCommitStarted = false;     // the commit was begun: its failure may not mean nothing was saved
    TRowSink FRowSink;
    TRestoredRowsPreview FPreview;
};
