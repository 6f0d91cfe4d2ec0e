#pragma once

#include <memory>

#include "platform/db/IBParamList.h"

namespace detail {
class TTransactionHandle;
}

class TIBDatabase;

// What a transaction does when it is set inactive or destroyed while open.
enum class TTransactionAction { TARollback, TACommit };

// A transaction on one database. Parameters, one a line: "read_committed",
// "rec_version", "no_rec_version", "concurrency", "consistency", "wait",
// "nowait", "read", "write". Not thread-safe.
class TIBTransaction {
public:
    TIBTransaction();
    // Rolls back a transaction still open (errors are ignored).
    ~TIBTransaction();
    TIBTransaction(const TIBTransaction&) = delete;
    TIBTransaction& operator=(const TIBTransaction&) = delete;

    void SetDefaultDatabase(TIBDatabase* database);
    TIBDatabase* DefaultDatabase() const noexcept { return database_; }
    TIBParamList& Params() noexcept { return params_; }
    void SetDefaultAction(TTransactionAction action) { defaultAction_ = action; }
    TTransactionAction DefaultAction() const noexcept { return defaultAction_; }

    // Starts the transaction; throws when one is already open, when the
    // database is not connected or the server refuses (EIBError).
    void StartTransaction();
    // Commits; throws when none is open or the server refuses, and then the
    // transaction stays open for a rollback.
    void Commit();
    // Rolls back; throws when none is open or the server fails, but the
    // transaction is ended (its handle released) either way.
    void Rollback();
    bool InTransaction() const noexcept;

    // Active = InTransaction. Setting it true starts the transaction; setting
    // it false ends an open one with the default action and does nothing
    // after a commit or a rollback.
    bool Active() const noexcept { return InTransaction(); }
    void SetActive(bool active);

    // For the components: the client's transaction; throws when none is open.
    const detail::TTransactionHandle& Handle() const;

private:
    TIBDatabase* database_ = nullptr;
    TIBParamList params_;
    TTransactionAction defaultAction_ = TTransactionAction::TARollback;
    std::unique_ptr<detail::TTransactionHandle> transaction_;
};
