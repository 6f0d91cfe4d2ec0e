#include "platform/db/IBDatabase.h"

#include <ibase.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "platform/db/IBDataSet.h"
#include "platform/db/IBTransaction.h"
#include "platform/db/detail/AttachmentHandle.h"
#include "platform/db/detail/ConnectionParams.h"
#include "platform/db/detail/FbApi.h"
#include "platform/db/detail/FbClientLibrary.h"
#include "platform/db/detail/KeptSignalHandlers.h"
#include "platform/db/detail/ServerProbe.h"
#include "platform/sysutils/Exception.h"

using detail::TIBStatus;
using detail::TXpbBuilder;

TIBDatabase::TIBDatabase() : attachment_(std::make_unique<detail::TAttachmentHandle>()) {}

TIBDatabase::~TIBDatabase() {
    try {
        Close();
    } catch (...) {
        // The server is gone or refused; Close released the attachment all the same.
    }
    for (TIBDataSet* dataSet : std::vector(dataSets_)) dataSet->SetDatabase(nullptr);
    for (TIBTransaction* transaction : std::vector(transactions_)) transaction->SetDefaultDatabase(nullptr);
}

void TIBDatabase::Open() {
    if (Connected()) return;
    Attach(false);
}

void TIBDatabase::CreateDatabase() {
    if (Connected()) throw Exception("База данных уже подключена");
    Attach(true);
}

void TIBDatabase::Attach(bool creating) {
    if (databaseName_.empty()) throw Exception("Не указано имя базы данных");
    // The wait for the server needs no client library, so other threads may attach meanwhile.
    AwaitServer();
    const detail::TKeptSignalHandlers keptHandlers;  // over loading, the dispatcher and attaching
    const detail::TFbClientLibrary& client = detail::FbClient();
    TXpbBuilder dpb(Firebird::IXpbBuilder::DPB);
    detail::BuildDpb(dpb, sqlDialect_, connectTimeout_, params_);
    TIBStatus status;
    if (creating) dpb->insertInt(&status, isc_dpb_set_db_sql_dialect, sqlDialect_);
    const unsigned length = dpb->getBufferLength(&status);
    const unsigned char* buffer = dpb->getBuffer(&status);
    Firebird::IProvider* provider = client.Dispatcher();
    attachment_->Attach(creating ? provider->createDatabase(&status, databaseName_.c_str(), length, buffer)
                                 : provider->attachDatabase(&status, databaseName_.c_str(), length, buffer));
}

void TIBDatabase::AwaitServer() const {
    if (connectTimeout_ <= 0) return;
    if (std::optional<detail::TServerAddress> server = detail::TcpServerOf(databaseName_))
        detail::RequireServerAnswers(*server, connectTimeout_);
}

void TIBDatabase::EndComponents() {
    for (TIBDataSet* dataSet : dataSets_) dataSet->Unprepare();
    // Every open transaction ends, even after the server failed to end one; the first failure
    // is the one reported.
    std::exception_ptr failure;
    for (TIBTransaction* transaction : transactions_) {
        if (!transaction->InTransaction()) continue;
        try {
            transaction->Rollback();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void TIBDatabase::Close() {
    if (!Connected()) return;
    std::exception_ptr failure;
    try {
        EndComponents();
    } catch (...) {
        failure = std::current_exception();
    }
    // Closed whatever the server answers: a connection it can no longer end is dead, and the
    // next Open must connect afresh with the settings of that moment instead of reusing it.
    try {
        attachment_->Detach();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

void TIBDatabase::DropDatabase() {
    Handle();
    EndComponents();
    attachment_->Drop();
}

bool TIBDatabase::Connected() const noexcept {
    return static_cast<bool>(*attachment_);
}

bool TIBDatabase::CancelOperation() noexcept {
    return attachment_->Cancel(fb_cancel_raise);
}

void TIBDatabase::WithdrawCancel() noexcept {
    // Disabling drops a raised cancel that nothing has met yet; enabling lets the next one through.
    attachment_->Cancel(fb_cancel_disable);
    attachment_->Cancel(fb_cancel_enable);
}

const detail::TAttachmentHandle& TIBDatabase::Handle() const {
    if (!Connected()) throw Exception("База данных не подключена");
    return *attachment_;
}

void TIBDatabase::AddTransaction(TIBTransaction* transaction) {
    if (std::find(transactions_.begin(), transactions_.end(), transaction) == transactions_.end())
        transactions_.push_back(transaction);
}

void TIBDatabase::RemoveTransaction(TIBTransaction* transaction) noexcept {
    std::erase(transactions_, transaction);
    if (defaultTransaction_ == transaction) defaultTransaction_ = nullptr;
}

void TIBDatabase::AddDataSet(TIBDataSet* dataSet) {
    if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end())
        dataSets_.push_back(dataSet);
}

void TIBDatabase::RemoveDataSet(TIBDataSet* dataSet) noexcept {
    std::erase(dataSets_, dataSet);
}
