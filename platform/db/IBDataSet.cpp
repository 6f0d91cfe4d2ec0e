/*
 * Runs one SQL statement through the Firebird client and keeps the rows it returns in memory.
 * SetSelectSQL splits the text into what the server receives and a name for each "?"; Prepare
 * turns these into a server statement, its metadata and the parameter list; Open, ExecSQL and
 * ExecProcedure pack the parameter values into an input message and run it. Fetched rows pass
 * through one shared output buffer into rows_, where current_ marks the row that FieldByName
 * reads. Teardown goes the other way: Close ends the cursor and rows but keeps the preparation,
 * Unprepare drops that too.
 */
#include "platform/db/IBDataSet.h"

#include "platform/db/IBDatabase.h"
#include "platform/db/IBSqlParams.h"
#include "platform/db/IBTransaction.h"
#include "platform/db/detail/AttachmentHandle.h"
#include "platform/db/detail/DataSetHandles.h"
#include "platform/db/detail/ResultColumns.h"
#include "platform/db/detail/TransactionHandle.h"
#include "platform/sysutils/Exception.h"
#include "platform/text/AsciiCase.h"

using detail::TIBStatus;

// handles_ is never null: Unprepare and Prepare replace what it points to, not the pointer, so the
// methods use it without a check.
TIBDataSet::TIBDataSet() : handles_(std::make_unique<detail::TDataSetHandles>()) {}

TIBDataSet::~TIBDataSet() {
    Unprepare();
    if (database_) database_->RemoveDataSet(this);
}

void TIBDataSet::SetDatabase(TIBDatabase* database) {
    if (database == database_) return;
    // The statement belongs to the old database's connection, so it is freed before the pointer
    // changes.
    Unprepare();
    if (database_) database_->RemoveDataSet(this);
    database_ = database;
    if (database_) database_->AddDataSet(this);
}

// Looked up anew on each call, so a changed default of the database counts from the next Prepare
// or execution.
TIBTransaction* TIBDataSet::Transaction() const noexcept {
    if (transaction_) return transaction_;
    return database_ ? database_->DefaultTransaction() : nullptr;
}

void TIBDataSet::SetSelectSQL(std::string sql) {
    // Parameters and metadata derive from the old text, so values set through ParamByName are lost
    // here, even when the new text is the same.
    Unprepare();
    sql_ = std::move(sql);
    TIBParsedSql parsed = ParseSqlParams(sql_);
    serverSql_ = std::move(parsed.text);
    positionNames_ = std::move(parsed.names);
}

bool TIBDataSet::Prepared() const noexcept {
    return static_cast<bool>(handles_->statement);
}

void TIBDataSet::Prepare() {
    if (Prepared()) return;
    if (!database_) throw Exception("У набора данных не указана база данных");
    if (!Transaction()) throw Exception("У набора данных не указана транзакция");
    if (serverSql_.empty()) throw Exception("Не задан текст запроса");
    TIBStatus status;
    // Filled locally and moved into handles_ at the end: if a server call or the count check
    // throws, Prepared() stays false.
    detail::TDataSetHandles prepared;
    prepared.statement.Reset(database_->Handle()->prepare(
        &status, Transaction()->Handle().Get(), static_cast<unsigned>(serverSql_.size()), serverSql_.c_str(),
        static_cast<unsigned>(database_->SQLDialect()), Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    prepared.input.Reset(prepared.statement->getInputMetadata(&status));
    if (prepared.input->getCount(&status) != positionNames_.size())
        throw Exception("Число параметров запроса не совпадает с описанием сервера");
    prepared.output.Reset(prepared.statement->getOutputMetadata(&status));
    // An absent output is the mark of a statement without result columns; Open and ExecProcedure
    // refuse on it.
    if (prepared.output->getCount(&status) == 0) prepared.output.Reset();

    params_.clear();
    positionParams_.clear();
    // Repeated names share one parameter. Names A, B, A give params_ A, B and positionParams_ 0,
    // 1, 0, so one value set for A fills both places.
    for (const std::string& name : positionNames_) {
        size_t index = 0;
        while (index < params_.size() && params_[index].Name() != name) ++index;
        if (index == params_.size()) params_.emplace_back(name);
        positionParams_.push_back(index);
    }
    *handles_ = std::move(prepared);
}

void TIBDataSet::Unprepare() noexcept {
    // The cursor runs on the statement, so it ends first.
    Close();
    if (handles_->statement) {
        try {
            TIBStatus status;
            handles_->statement->free(&status);  // releases the statement on success
            // A successful free has already given up the reference; releasing it again would be
            // one release too many.
            handles_->statement.Forget();
        } catch (const std::exception&) {
            // The connection is gone; releasing our reference is all that is left.
        }
    }
    *handles_ = detail::TDataSetHandles();
    params_.clear();
    positionParams_.clear();
}

TIBParam& TIBDataSet::ParamByName(std::string_view name) {
    // params_ is filled only by preparing, so this needs a database and a transaction. The
    // returned reference is good until the next Unprepare.
    Prepare();
    std::string wanted = AsciiUpper(name);
    for (TIBParam& param : params_)
        if (param.Name() == wanted) return param;
    throw Exception("Параметр \"" + std::string(name) + "\" не найден");
}

void TIBDataSet::ExecSQL() {
    // Ends a cursor still open on this statement before it runs again. The preparation and
    // parameter values survive, so repeated calls need to set only what changes.
    Close();
    Prepare();
    detail::TInputMessage input = detail::BuildInputMessage(handles_->input.Get(), params_, positionParams_);
    TIBStatus status;
    Firebird::IMessageMetadata* output = handles_->output.Get();
    // Rounds the message length up to whole units of eight bytes: 20 bytes give (20 + 7) / 8 = 3.
    if (output) handles_->outputBuffer.assign((output->getMessageLength(&status) + 7) / 8, 0);
    Firebird::ITransaction* transaction = Transaction()->Handle().Get();
    Firebird::ITransaction* after =
        handles_->statement->execute(&status, transaction, input.metadata.Get(), input.Bytes(), output,
                                     output ? handles_->outputBuffer.data() : nullptr);
    // A statement that ends the transaction itself (COMMIT as a statement) is not ours to follow.
    if (after && after != transaction) throw Exception("Оператор изменил транзакцию");
}

void TIBDataSet::ExecProcedure() {
    // Prepared ahead of ExecSQL so that a statement without output is refused before it runs.
    Prepare();
    if (!handles_->output) throw Exception("Оператор не возвращает значений");
    ExecSQL();
    // Must follow ExecSQL, whose Close empties the rows and the field index.
    rows_.SetColumns(detail::ReadResultColumns(handles_->output.Get()));
    for (const TIBColumn& column : rows_.Columns())
        fieldIndex_.emplace(AsciiUpper(column.name), column.index);
    rows_.Append(reinterpret_cast<const std::byte*>(handles_->outputBuffer.data()));
    active_ = true;
    current_ = 0;
    eof_ = false;
}

void TIBDataSet::Open() {
    Close();
    Prepare();
    if (!handles_->output) throw Exception("Запрос не возвращает строк");
    rows_.SetColumns(detail::ReadResultColumns(handles_->output.Get()));
    fieldIndex_.clear();
    // emplace keeps the first entry, so of two columns with the same name FieldByName finds the
    // earlier one.
    for (const TIBColumn& column : rows_.Columns())
        fieldIndex_.emplace(AsciiUpper(column.name), column.index);

    detail::TInputMessage input = detail::BuildInputMessage(handles_->input.Get(), params_, positionParams_);
    TIBStatus status;
    handles_->outputBuffer.assign((handles_->output->getMessageLength(&status) + 7) / 8, 0);
    handles_->cursor.Reset(handles_->statement->openCursor(&status, Transaction()->Handle().Get(),
                                                           input.metadata.Get(), input.Bytes(),
                                                           handles_->output.Get(), 0));
    active_ = true;
    current_ = 0;
    // An empty select leaves the data set active with Eof true, so its fields can still be looked
    // up.
    eof_ = !FetchOne();
}

bool TIBDataSet::FetchOne() {
    if (!handles_->cursor) return false;
    TIBStatus status;
    if (handles_->cursor->fetchNext(&status, handles_->outputBuffer.data()) != Firebird::IStatus::RESULT_OK) {
        // Closing at the end of the rows makes later calls return false without asking the server.
        CloseCursor();
        return false;
    }
    // The next fetch overwrites the buffer, so the row is stored at once.
    rows_.Append(reinterpret_cast<const std::byte*>(handles_->outputBuffer.data()));
    return true;
}

void TIBDataSet::FetchAll() {
    RequireActive();
    while (FetchOne()) {
    }
}

void TIBDataSet::FetchAll(const std::function<void(int rowsRead)>& onRow) {
    RequireActive();
    while (FetchOne()) onRow(RecordCount());
}

void TIBDataSet::CloseCursor() noexcept {
    if (!handles_->cursor) return;
    try {
        TIBStatus status;
        handles_->cursor->close(&status);  // releases the cursor on success
        handles_->cursor.Forget();
    } catch (const std::exception&) {
        handles_->cursor.Reset();
    }
}

void TIBDataSet::Close() noexcept {
    CloseCursor();
    rows_.Clear();
    fieldIndex_.clear();
    active_ = false;
    eof_ = true;
    current_ = 0;
}

void TIBDataSet::RequireActive() const {
    if (!active_) throw Exception("Набор данных не открыт");
}

void TIBDataSet::Next() {
    RequireActive();
    if (eof_) return;
    // Stored rows are used up before the server is asked. With 3 rows stored and current_ at 2, a
    // row is fetched; if none comes, current_ stays 2 and the last row remains readable at Eof.
    if (current_ + 1 < rows_.Count() || FetchOne())
        ++current_;
    else
        eof_ = true;
}

// Goes back over the stored rows without running the query again; an open cursor keeps its place.
void TIBDataSet::First() noexcept {
    current_ = 0;
    eof_ = rows_.Count() == 0;
}

TIBField TIBDataSet::FieldByName(std::string_view name) const {
    RequireActive();
    auto found = fieldIndex_.find(AsciiUpper(name));
    if (found == fieldIndex_.end()) throw Exception("Поле \"" + std::string(name) + "\" не найдено");
    const TIBColumn& column = rows_.Columns()[found->second];
    // There is no row to read, but the field still carries its column's description.
    if (rows_.Count() == 0) return TIBField(column, true, {});
    const std::byte* row = rows_.Row(current_);
    return TIBField(column, rows_.IsNull(row, column), rows_.Value(row, column));
}
