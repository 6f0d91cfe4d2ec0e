#include "app/run/RestorationRun.h"

#include "app/framework/MessageBoxes.h"
#include "app/run/CancelWatcher.h"
#include "app/run/CommitSignalHold.h"
#include "app/run/FetchProgress.h"
#include "app/run/RefusedRows.h"
#include "app/run/RestorationGuard.h"
#include "app/run/RestorationMark.h"
#include "app/run/RestoredRecords.h"
#include "app/run/RunEndLog.h"
#include "app/run/StationComponents.h"
#include "app/station/StationStatements.h"
#include "app/station/TideLogInsertion.h"
#include "logger/QLXLogger.h"
#include "platform/db/IBError.h"
#include "platform/format/Format.h"
#include "progress/ProgressViewer.h"

namespace {

constexpr std::uint32_t clGreen = 0x8000;
constexpr std::uint32_t clRed = 0xFF;
constexpr std::uint8_t kAlignRight = 1;
constexpr std::uint8_t kBold = 1;
constexpr std::int32_t kLineFontSize = 12;

// The confirmation: its first line, with the rows to be saved, then the rest. A line about rows
// the server refused comes between them.
constexpr const char* kConfirmationFirstLine = "Будет вставлено %d записей в таблицу отливов.";
constexpr const char* kConfirmationRest =
    "В данный момент программа отметила в логе\r\n"
    "[RaruduzUZ.log] все записи, которые будут\r\n"
    "вставлены в БД. \r\n"
    "Нажмите \"ОК\" для сохранения в базе данных\r\n"
    "Нажмите \"ОТМЕНА\" для отмены изменений";

std::string ConfirmationText(std::int32_t inserted, std::int32_t refused) {
    std::string text = Format(kConfirmationFirstLine, {inserted}) + "\r\n";
    if (refused > 0) text += RefusedRowsLine(refused) + "\r\n";
    return text + kConfirmationRest;
}

}  // namespace

TRestorationRun::TRestorationRun(TStationComponents& components, TMessageBoxes& boxes, TQLXLogger& log,
                                 TViewerFactory viewers)
    : FComponents(components), FBoxes(boxes), FLog(log), FViewers(std::move(viewers)) {}

TRestorationRun::~TRestorationRun() = default;

void TRestorationRun::Execute(const TRunInputs& inputs) {
    FLog.Log("Запущена процедура коррекции БД", lkInfo);
    try {
        ConnectAndWork(inputs);
    } catch (const std::exception& failure) {
        // Everything is rolled back and closed by now: the log says how the run ended.
        LogRunEnd(FLog, failure, FInsertedCount > 0 && !FCommitStarted);
        throw;
    }
}

void TRestorationRun::ConnectAndWork(const TRunInputs& inputs) {
    Connect(inputs);
    // From here on the closing steps follow whatever happens; they also close a connection whose
    // viewer could not be made.
    try {
        FViewer = FViewers("Обработка базы данных");
        // The look at other restorations is short and checks the cancel between its reads; the
        // watcher starts after it, so that a cancel it sends always meets the run's own calls.
        if (inputs.Restoring)
            RequireSoleRestoration(FComponents.Database, [this] { FViewer->CheckCancel(); });
        WatchForCancel();
        WorkInTransaction();
    } catch (...) {
        CloseAll();
        throw;
    }
    CloseAll();
}

void TRestorationRun::Connect(const TRunInputs& inputs) {
    TIBDatabase& database = FComponents.Database;
    database.SetDatabaseName(Format("%s/%s:%s", {inputs.Host, inputs.Port, inputs.FileName}));
    database.Params().SetValue("user_name", "SYSDBA");
    database.Params().SetValue("password", inputs.Password);
    // An empty name removes the entry: the client then sends the executable's path.
    database.Params().SetValue("process_name",
                               inputs.Restoring ? RestorationProcessName(OwnRestorationMark()) : "");
    FNumbering = TRecordNumbering();
    FInsertedCount = 0;
    FRefusedCount = 0;
    FCommitStarted = false;
    FPreview = TRestoredRowsPreview();
    FCancelReachedServer = false;
    database.Open();
}

void TRestorationRun::WorkInTransaction() {
    FComponents.TranWrite.StartTransaction();
    try {
        FRestored = std::make_unique<TRestoredRecords>(FComponents);
        FInsertion = std::make_unique<TTideLogBatchInsertion>(
            FComponents.dsTideLogW, FLog, [this](const TTideLogRow& row) { RowAnswered(row); });
        ScanEvents();
        Decide();
    } catch (const EIBError& failure) {
        RollBackAfterFailure();
        // The server ends a call that the user's cancel stopped with a failure of its own: the
        // run ends as cancelled, not as failed.
        if (failure.Cancelled() && FCancelReachedServer) ThrowCancel();
        throw;
    } catch (...) {
        RollBackAfterFailure();
        throw;
    }
}

void TRestorationRun::ThrowCancel() const {
    // The viewer raises its own failure, whose text says what cancelled.
    if (FViewer) FViewer->CheckCancel();
    throw EProgressCancelByUser(ProgressCancelledText);
}

void TRestorationRun::RollBackAfterFailure() noexcept {
    StopWatchingForCancel();
    // The failure that ended the run is the one to report; a failed rollback changes nothing,
    // since the transaction goes inactive in the closing steps.
    try {
        FComponents.TranWrite.Rollback();
    } catch (const std::exception&) {
    }
}

void TRestorationRun::WatchForCancel() {
    TRunProgress* viewer = FViewer.get();
    TIBDatabase* database = &FComponents.Database;
    FCancelWatcher = std::make_unique<TCancelWatcher>([viewer] { return viewer->CancelRequested(); },
                                                      [database] { return database->CancelOperation(); });
}

void TRestorationRun::StopWatchingForCancel() noexcept {
    if (!FCancelWatcher) return;
    FCancelWatcher->Stop();
    FCancelReachedServer = FCancelWatcher->Fired();
    FCancelWatcher.reset();
    if (FCancelReachedServer) FComponents.Database.WithdrawCancel();
}

void TRestorationRun::ShowLine(std::int32_t id, const std::string& text, std::uint32_t color) {
    FViewer->SetString(id, text, kAlignRight, true, color, kBold, kLineFontSize, "");
}

void TRestorationRun::ScanEvents() {
    TIBDataSet& dsRead = FComponents.dsRead;
    dsRead.SetSelectSQL(SelectEventsSql());
    ShowLine(10, "1) Запрос к базе данных", clGreen);
    // A cancel that came already ends the run before the server starts on the select.
    if (FViewer->CancelRequested()) FViewer->CheckCancel();
    dsRead.Open();
    FetchAllRows();
    while (!dsRead.Eof()) {
        FViewer->CheckCancel();
        const int position = dsRead.RecNo();
        const int count = dsRead.RecordCount();
        ShowLine(30, Format("3) Проверено записей %d из %d", {position, count}), clGreen);
        FViewer->SetPosition(100.0 * position / count);
        FViewer->SetChecked(position, count);
        ExamineRow();
        dsRead.Next();
    }
    FInsertion->Flush();
    ShowLine(20, "4) Проверка базы завершена!", clGreen);
}

void TRestorationRun::FetchAllRows() {
    TIBDataSet& dsRead = FComponents.dsRead;
    TFetchProgress progress(*FViewer, [this](const std::string& text) { ShowLine(20, text, clGreen); });
    progress.Started(dsRead.RecordCount());
    dsRead.FetchAll([&progress](int rowsRead) { progress.RowRead(rowsRead); });
    progress.Finished(dsRead.RecordCount());
}

void TRestorationRun::ExamineRow() {
    TIBDataSet& dsRead = FComponents.dsRead;
    const std::int32_t controller = dsRead.FieldByName("TU_ID").AsInteger();
    if (dsRead.FieldByName("TD_TURECID").IsNull()) {
        if (!RecogniseRestoredRecord(controller)) RestoreMissing(controller);
    } else {
        FNumbering.Known(controller, dsRead.FieldByName("TD_TURECID").AsInteger());
    }
}

bool TRestorationRun::RecogniseRestoredRecord(std::int32_t controller) {
    TIBDataSet& dsRead = FComponents.dsRead;
    if (!TRestoredRecords::HasNoOperator(dsRead.FieldByName("OP_ID").AsInteger(),
                                         dsRead.FieldByName("OFC_ID").AsInteger()))
        return false;
    const auto recordNumber = FRestored->Take(controller, dsRead.FieldByName("EV_TIME").AsDateTime());
    if (!recordNumber) return false;
    FNumbering.Known(controller, *recordNumber);
    return true;
}

void TRestorationRun::RestoreMissing(std::int32_t controller) {
    const std::int32_t recordNumber = FNumbering.NextMissing(controller);
    FInsertion->Add(EventRowToRestore(FComponents.dsRead, recordNumber));
}

void TRestorationRun::RowAnswered(const TTideLogRow& row) {
    FPreview.Add(row);
    if (FRowSink) FRowSink(row);
    if (row.Refused) {
        ++FRefusedCount;
        return;
    }
    ++FInsertedCount;
    FRestored->Inserted(row.Controller, row.RecordNumber);
    ShowLine(40, Format("   Вставлено записей: %d", {FInsertedCount}), clRed);
}

void TRestorationRun::Decide() {
    // From here on nothing is cancelled: the user's answer decides, and a commit runs to its end.
    StopWatchingForCancel();
    FViewer->Finish();
    FViewer.reset();
    if (FInsertedCount <= 0) {
        // Rows were missing and none could be restored: a failure, not a database in order.
        if (FRefusedCount > 0) throw ERowsRefused(FRefusedCount);
        FLog.Log("База данных в порядке!", lkInfo);
        FBoxes.MessageBox("База данных в порядке!", "Сообщение", TMsgButtons::Ok, TMsgIcon::Information);
        return;
    }
    FLog.LogFmt("Обнаружено %d незафиксированных отливов", {FInsertedCount}, lkPlain);
    if (FRefusedCount > 0) FLog.Log(RefusedRowsLine(FRefusedCount), lkError);
    const std::string question = ConfirmationText(FInsertedCount, FRefusedCount);
    if (FBoxes.MessageBoxWithDetails(question, "Внимание!", TMsgButtons::OkCancel, TMsgIcon::Information,
                                     FPreview.Text()) == TModalResult::Ok) {
        {
            // A signal that would end the program waits until the log says what the database got,
            // and no longer: the box after it must not keep the signal waiting.
            const TCommitSignalHold hold;
            FCommitStarted = true;
            FComponents.TranWrite.Commit();
            FLog.Log("Данные сохранены в базе данных", lkPlain);
        }
        FBoxes.InformationBox(Format("Данные сохранены в базе данных: %d записей.", {FInsertedCount}),
                              "Сообщение");
    } else {
        FLog.Log("Сохранение данных ОТМЕНЕНО пользователем", lkPlain);
    }
}

void TRestorationRun::CloseAll() noexcept {
    // Each step runs even when the one before it fails; the run's own failure, if any, is the
    // one the caller sees.
    StopWatchingForCancel();
    try {
        FComponents.TranWrite.SetActive(false);
    } catch (const std::exception&) {
    }
    try {
        FComponents.Database.Close();
    } catch (const std::exception&) {
    }
    FInsertion.reset();
    FRestored.reset();
    if (FViewer) {
        try {
            FViewer->Finish();
        } catch (const std::exception&) {
        }
        FViewer.reset();
    }
}
