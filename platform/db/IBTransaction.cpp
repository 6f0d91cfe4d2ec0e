#include "platform/db/IBTransaction.h"

#include <utility>

#include "platform/db/IBDatabase.h"
#include "platform/db/detail/FbApi.h"
#include "platform/sysutils/Exception.h"

using detail::TIBStatus;
using detail::TXpbBuilder;

namespace {

struct TTpbName {
    const char* name;
    unsigned char tag;
};
constexpr TTpbName TpbNames[] = {
    {"read_committed", isc_tpb_read_committed},
    {"rec_version", isc_tpb_rec_version},
    {"no_rec_version", isc_tpb_no_rec_version},
    {"concurrency", isc_tpb_concurrency},
    {"consistency", isc_tpb_consistency},
    {"wait", isc_tpb_wait},
    {"nowait", isc_tpb_nowait},
    {"read", isc_tpb_read},
    {"write", isc_tpb_write},
};

unsigned char TpbTag(const std::string& line) {
    std::string name = TIBParamList::NameOf(line);
    for (const TTpbName& known : TpbNames)
        if (name == known.name) return known.tag;
    throw Exception("Неизвестный параметр транзакции: \"" + name + "\"");
}

}  // namespace

TIBTransaction::~TIBTransaction() {
    if (transaction_) {
        try {
            Rollback();
        } catch (...) {
            // The connection is gone; the server rolls the transaction back itself.
        }
    }
    if (database_) database_->RemoveTransaction(this);
}

void TIBTransaction::SetDefaultDatabase(TIBDatabase* database) {
    if (database == database_) return;
    if (InTransaction()) throw Exception("Нельзя сменить базу данных открытой транзакции");
    if (database_) database_->RemoveTransaction(this);
    database_ = database;
    if (database_) database_->AddTransaction(this);
}

void TIBTransaction::StartTransaction() {
    if (InTransaction()) throw Exception("Транзакция уже запущена");
    if (!database_) throw Exception("У транзакции не указана база данных");
    Firebird::IAttachment* attachment = database_->Handle();
    TXpbBuilder tpb(Firebird::IXpbBuilder::TPB);
    TIBStatus status;
    for (const std::string& line : params_.Lines())
        if (!TIBParamList::NameOf(line).empty()) tpb->insertTag(&status, TpbTag(line));
    transaction_ =
        attachment->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status));
}

void TIBTransaction::Commit() {
    // A refused commit keeps the transaction, so that its owner can report and roll it back.
    TIBStatus status;
    Handle()->commit(&status);  // releases the transaction on success
    transaction_ = nullptr;
}

void TIBTransaction::Rollback() {
    // The transaction ends here whatever the server answers: one the server cannot roll back
    // (a connection dropped or shut down) dies with its connection, and a handle kept for it
    // would leave the next start on a dead connection.
    Firebird::ITransaction* transaction = std::exchange(transaction_, nullptr);
    if (!transaction) throw Exception("Транзакция не запущена");
    try {
        TIBStatus status;
        transaction->rollback(&status);  // releases the transaction on success
    } catch (...) {
        transaction->release();
        throw;
    }
}

void TIBTransaction::SetActive(bool active) {
    if (active == InTransaction()) return;
    if (active)
        StartTransaction();
    else if (defaultAction_ == TTransactionAction::TACommit)
        Commit();
    else
        Rollback();
}

Firebird::ITransaction* TIBTransaction::Handle() const {
    if (!transaction_) throw Exception("Транзакция не запущена");
    return transaction_;
}
