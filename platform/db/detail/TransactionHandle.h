#pragma once

#include "platform/db/detail/FbApi.h"

namespace detail {

// Owns the client's handle of one open transaction. A rollback always lets go
// of the handle, even when the server fails; a refused commit keeps it.
class TTransactionHandle {
public:
    TTransactionHandle() = default;
    // Rolls back a transaction still held (errors are ignored: a transaction
    // whose connection is gone is rolled back by the server itself).
    ~TTransactionHandle();
    TTransactionHandle(const TTransactionHandle&) = delete;
    TTransactionHandle& operator=(const TTransactionHandle&) = delete;

    // Takes over a started transaction; any held one must have been ended first.
    void Start(Firebird::ITransaction* transaction) noexcept { transaction_.Reset(transaction); }
    Firebird::ITransaction* Get() const noexcept { return transaction_.Get(); }
    explicit operator bool() const noexcept { return static_cast<bool>(transaction_); }

    // Commits; when the server refuses, throws EIBError and keeps the
    // transaction, so that its owner can report it and roll it back.
    void Commit();
    // Rolls back; the handle is released whatever the server answers, and its
    // failure is thrown (EIBError) afterwards. Does nothing when none is held.
    void Rollback();

private:
    TFbRef<Firebird::ITransaction> transaction_;
};

}  // namespace detail
