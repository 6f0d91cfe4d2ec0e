#include "platform/db/detail/TransactionHandle.h"

#include <utility>

namespace detail {

TTransactionHandle::~TTransactionHandle() {
    try {
        Rollback();
    } catch (...) {
        // The connection is gone; the server rolls the transaction back itself.
    }
}

void TTransactionHandle::Commit() {
    TIBStatus status;
    transaction_->commit(&status);  // releases the transaction on success
    transaction_.Forget();
}

void TTransactionHandle::Rollback() {
    // Taken out first: one the server cannot roll back (a connection dropped or shut down)
    // dies with its connection, and a handle kept for it would leave the next start on a dead
    // connection. A failed rollback releases the reference as `ending` goes.
    TFbRef<Firebird::ITransaction> ending = std::move(transaction_);
    if (!ending) return;
    TIBStatus status;
    ending->rollback(&status);  // releases the transaction on success
    ending.Forget();
}

}  // namespace detail
