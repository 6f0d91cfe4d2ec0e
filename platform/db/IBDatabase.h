#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/IBParamList.h"

namespace detail {
class TAttachmentHandle;
}

class TIBTransaction;
class TIBDataSet;

// A connection to one database through the Firebird client library. The
// client library is loaded at the first Open(). Not thread-safe: one thread
// uses a database and its transactions and data sets.
class TIBDatabase {
public:
    TIBDatabase();
    // Closes the connection (errors are ignored) and detaches the components
    // that still point at this database.
    ~TIBDatabase();
    TIBDatabase(const TIBDatabase&) = delete;
    TIBDatabase& operator=(const TIBDatabase&) = delete;

    // The connection string, "host/port:file" for a remote server.
    void SetDatabaseName(std::string name) { databaseName_ = std::move(name); }
    const std::string& DatabaseName() const noexcept { return databaseName_; }
    // Connection parameters: "user_name", "password", "lc_ctype", "sql_role_name",
    // "process_name" (what the server shows of the client process in
    // MON$ATTACHMENTS.MON$REMOTE_PROCESS, in place of the executable's path);
    // for CreateDatabase also "page_size" and "set_db_charset".
    TIBParamList& Params() noexcept { return params_; }
    const TIBParamList& Params() const noexcept { return params_; }
    // The SQL dialect of the connection and its statements (3 by default).
    void SetSQLDialect(int dialect) { sqlDialect_ = dialect; }
    int SQLDialect() const noexcept { return sqlDialect_; }
    // Seconds a connect waits for the server to answer before it fails; 0
    // leaves it to the client library, which waits minutes for a host that
    // drops packets.
    static constexpr int DefaultConnectTimeout = 20;
    void SetConnectTimeout(int seconds) { connectTimeout_ = seconds; }
    int ConnectTimeout() const noexcept { return connectTimeout_; }
    // The transaction data sets use when they name none.
    void SetDefaultTransaction(TIBTransaction* transaction) { defaultTransaction_ = transaction; }
    TIBTransaction* DefaultTransaction() const noexcept { return defaultTransaction_; }

    // Connects; throws Exception when the client library is missing and
    // EIBError with the client's text when the server refuses (with our own
    // text when the host does not answer within ConnectTimeout()).
    void Open();
    // Closes the data sets, rolls back open transactions and disconnects.
    // Does nothing when not connected. Throws the first failure of the server,
    // but every handle is released and the database is closed all the same.
    void Close();
    bool Connected() const noexcept;

    // Asks the server to stop the call that the database's thread is making
    // now (a select being executed or fetched), which then fails with an
    // EIBError whose Cancelled() is true. Thread-safe, and meant for another
    // thread: it does not wait for that call. False when not connected, when
    // no call is under way, or when the client cannot cancel.
    bool CancelOperation() noexcept;
    // Withdraws a cancel that reached the server only after its call had
    // ended, so that it cannot stop the next call (the rollback that follows).
    // For the database's own thread, once no CancelOperation can come.
    void WithdrawCancel() noexcept;
    // Creates the database file named by the connection string and stays
    // connected to it; throws EIBError when the server refuses.
    void CreateDatabase();
    // Deletes the connected database's file and disconnects.
    void DropDatabase();

    // For the components: the client's attachment; throws when not connected.
    const detail::TAttachmentHandle& Handle() const;
    // For the components: transactions and data sets announce themselves so
    // that Close() ends them first and the destructor can detach them.
    void AddTransaction(TIBTransaction* transaction);
    void RemoveTransaction(TIBTransaction* transaction) noexcept;
    void AddDataSet(TIBDataSet* dataSet);
    void RemoveDataSet(TIBDataSet* dataSet) noexcept;

private:
    // Attaches to the database, or creates it first.
    void Attach(bool creating);
    // Waits for the server of a TCP/IP connection string to answer, up to the timeout.
    void AwaitServer() const;
    void EndComponents();

    std::string databaseName_;
    TIBParamList params_;
    int sqlDialect_ = 3;
    int connectTimeout_ = DefaultConnectTimeout;
    TIBTransaction* defaultTransaction_ = nullptr;
    std::unique_ptr<detail::TAttachmentHandle> attachment_;
    std::vector<TIBTransaction*> transactions_;
    std::vector<TIBDataSet*> dataSets_;
};
