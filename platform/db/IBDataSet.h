#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/IBField.h"
#include "platform/db/IBParam.h"
#include "platform/db/IBRowStore.h"

class TIBDatabase;
class TIBTransaction;

namespace detail {
struct TDataSetHandles;
}

// A statement with its parameters and, for a select, its result rows, which
// it keeps in memory once fetched. Statement texts name their parameters
// ":NAME"; one name may stand in several places. Every failure of the server
// throws EIBError with the client's text; misuse throws Exception.
// Not thread-safe.
class TIBDataSet {
public:
    TIBDataSet();
    ~TIBDataSet();
    TIBDataSet(const TIBDataSet&) = delete;
    TIBDataSet& operator=(const TIBDataSet&) = delete;

    void SetDatabase(TIBDatabase* database);
    TIBDatabase* Database() const noexcept { return database_; }
    // The transaction the statement runs in; without one, the database's default.
    void SetTransaction(TIBTransaction* transaction) noexcept { transaction_ = transaction; }
    TIBTransaction* Transaction() const noexcept;

    // Sets the statement text; closes the result and discards the preparation.
    void SetSelectSQL(std::string sql);
    const std::string& SelectSQL() const noexcept { return sql_; }

    // Prepares the statement on the server (in the open transaction).
    void Prepare();
    // Discards the preparation, the parameters and the result.
    void Unprepare() noexcept;
    bool Prepared() const noexcept;

    // The parameter of that name (case does not matter); prepares the
    // statement first when needed. Throws Exception when there is none.
    TIBParam& ParamByName(std::string_view name);

    // Executes a statement that returns no rows.
    void ExecSQL();
    // Executes a statement that answers with one row of output parameters (an executable block
    // or procedure) and makes that row the current one, read with FieldByName until Close.
    void ExecProcedure();
    // Executes a select and reads its first row.
    void Open();
    // Reads every remaining row of the result; the current row stays.
    void FetchAll();
    // The same, calling `onRow` with the number of rows read so far after
    // each row it reads. What `onRow` throws ends the reading there: the
    // rows read stay, and so does the cursor until Close.
    void FetchAll(const std::function<void(int rowsRead)>& onRow);
    // Drops the result and the cursor.
    void Close() noexcept;
    bool Active() const noexcept { return active_; }

    // True after Next() on the last row, and for an empty result.
    bool Eof() const noexcept { return eof_; }
    // Position of the current row, from 1; 0 for an empty result.
    int RecNo() const noexcept { return rows_.Count() == 0 ? 0 : static_cast<int>(current_ + 1); }
    // Rows read so far (all of them after FetchAll).
    int RecordCount() const noexcept { return static_cast<int>(rows_.Count()); }
    // Moves to the next row, reading it from the server when needed.
    void Next();
    // Moves to the first row.
    void First() noexcept;

    // The field of that name (case does not matter) of the current row; NULL
    // when the result is empty. Throws Exception when there is no such field.
    TIBField FieldByName(std::string_view name) const;

    // Bytes the fetched rows occupy in memory.
    size_t ResultBytes() const noexcept { return rows_.BytesHeld(); }

private:
    void RequireActive() const;
    bool FetchOne();
    void CloseCursor() noexcept;

    TIBDatabase* database_ = nullptr;
    TIBTransaction* transaction_ = nullptr;
    std::string sql_;
    std::vector<std::string> positionNames_;  // the parameter name at each "?"
    std::string serverSql_;

    std::unique_ptr<detail::TDataSetHandles> handles_;
    std::vector<TIBParam> params_;
    std::vector<size_t> positionParams_;  // index into params_ for each "?"
    std::unordered_map<std::string, unsigned> fieldIndex_;

    TIBRowStore rows_;
    size_t current_ = 0;
    bool active_ = false;
    bool eof_ = true;
};
