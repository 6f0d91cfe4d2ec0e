/*
 * Runs transactions on one database, one at a time, through a handle object that lasts as long as
 * the component and is empty between transactions. A database must be set before StartTransaction,
 * which builds the parameter buffer afresh from the lines, so changed parameters take effect at
 * the next start. Commit and Rollback both require an open transaction, while SetActive picks
 * between starting and ending.
 */
#include "platform/db/IBTransaction.h"

#include "platform/db/IBDatabase.h"
#include "platform/db/detail/AttachmentHandle.h"
#include "platform/db/detail/FbApi.h"
#include "platform/db/detail/TransactionHandle.h"
#include "platform/sysutils/Exception.h"

using detail::TIBStatus;
using detail::TXpbBuilder;

namespace {

struct TTpbName {
    const char* name;
    unsigned char tag;
};
// Names are in lower case here because NameOf lowers the line's name before the comparison.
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

// Only the name counts; a value after "=" is ignored. An unknown name throws before the server is
// asked to start anything.
unsigned char TpbTag(const std::string& line) {
    std::string name = TIBParamList::NameOf(line);
    for (const TTpbName& known : TpbNames)
        if (name == known.name) return known.tag;
    throw Exception("Неизвестный параметр транзакции: \"" + name + "\"");
}

}  // namespace

// The handle object exists from the start, so InTransaction can dereference it without a null
// check.
TIBTransaction::TIBTransaction() : transaction_(std::make_unique<detail::TTransactionHandle>()) {}

TIBTransaction::~TIBTransaction() {
    transaction_.reset();  // rolls back an open transaction, ignoring errors
    if (database_) database_->RemoveTransaction(this);
}

// The database keeps a pointer to this object, so the old one is told to drop it before the new
// one gets it. Null leaves the transaction without a database.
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
    Firebird::IAttachment* attachment = database_->Handle().Get();
    TXpbBuilder tpb(Firebird::IXpbBuilder::TPB);
    TIBStatus status;
    // Lines with an empty name are skipped; the others are added in list order.
    for (const std::string& line : params_.Lines())
        if (!TIBParamList::NameOf(line).empty()) tpb->insertTag(&status, TpbTag(line));
    transaction_->Start(
        attachment->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status)));
}

void TIBTransaction::Commit() {
    Handle();  // throws when none is open
    transaction_->Commit();
}

void TIBTransaction::Rollback() {
    Handle();  // throws when none is open
    transaction_->Rollback();
}

bool TIBTransaction::InTransaction() const noexcept {
    return static_cast<bool>(*transaction_);
}

void TIBTransaction::SetActive(bool active) {
    // Setting the present state again is harmless, whereas a second StartTransaction throws.
    if (active == InTransaction()) return;
    if (active)
        StartTransaction();
    else if (defaultAction_ == TTransactionAction::TACommit)
        Commit();
    else
        Rollback();
}

const detail::TTransactionHandle& TIBTransaction::Handle() const {
    if (!InTransaction()) throw Exception("Транзакция не запущена");
    return *transaction_;
}
