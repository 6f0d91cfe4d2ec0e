// What the real server answers, and the cause the program finds in it.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FbTestServer.h"
#include "platform/db/IBError.h"
#include "platform/db/IBErrorCauses.h"
#include "platform/files/posix/UniqueFd.h"
#include "tests/support/firebird/FirebirdTool.h"

namespace {

using enum TIBErrorCause;

class IBErrorServerTest : public FbDatabaseTest {
protected:
    void TearDown() override {
        for (const std::string& file : files_) std::filesystem::remove(file);
        FbDatabaseTest::TearDown();
    }
    // The test database's file, as the server and this test both see it (the server is local).
    std::string FilePath() const { return db.DatabaseName().substr(db.DatabaseName().find(':') + 1); }
    // A file beside the database that the server may read and write, removed at the end.
    std::string Beside(const std::string& name, const std::string& content) {
        const std::string path = FilePath() + "-" + name;
        std::ofstream(path, std::ios::binary) << content;
        Share(path);
        return path;
    }
    // A copy of the closed database beside it.
    std::string CopyOfDatabase(const std::string& name) {
        const std::string path = FilePath() + "-" + name;
        std::filesystem::copy_file(FilePath(), path);
        Share(path);
        return path;
    }
    void Share(const std::string& path) {
        files_.push_back(path);
        std::filesystem::permissions(
            path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                      std::filesystem::perms::others_read | std::filesystem::perms::others_write);
    }
    // The failure of a connect as SYSDBA.
    EIBError FailedConnect(const std::string& connectionString, const std::string& password) {
        TIBDatabase other;
        other.SetDatabaseName(connectionString);
        other.Params().SetValue("user_name", "SYSDBA");
        other.Params().SetValue("password", password);
        try {
            other.Open();
        } catch (const EIBError& failure) {
            return failure;
        }
        ADD_FAILURE() << "connected to " << connectionString;
        return EIBError("", 0);
    }
    // Runs one statement in `transaction`.
    void Exec(TIBTransaction& transaction, const char* sql) {
        TIBDataSet ds;
        ds.SetDatabase(&db);
        ds.SetTransaction(&transaction);
        ds.SetSelectSQL(sql);
        ds.ExecSQL();
    }
    // The failure of `sql` in `transaction`.
    EIBError FailedStatement(TIBTransaction& transaction, const char* sql) {
        try {
            Exec(transaction, sql);
        } catch (const EIBError& failure) {
            return failure;
        }
        ADD_FAILURE() << "the server ran " << sql;
        return EIBError("", 0);
    }

private:
    std::vector<std::string> files_;
};

TEST_F(IBErrorServerTest, ConnectFailuresOfTheRealServerMapToTheirCauses) {
    db.Close();  // the server lets go of the file, so that copies of it are whole
    const std::string laterVersion = CopyOfDatabase("ods13.fdb");
    {
        // The header page's ODS version, after the page's own 16-byte header and the page size:
        // 13 with the Firebird flag, a version this server does not open.
        std::fstream file(laterVersion, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(18);
        file.write("\x0d\x80", 2);
    }
    const std::string held = CopyOfDatabase("held.fdb");
    const TUniqueFd holder(::open(held.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_GE(holder.Get(), 0);
    ASSERT_EQ(::flock(holder.Get(), LOCK_EX | LOCK_NB), 0);
    const std::string closed = Beside("closed.fdb", "");
    std::filesystem::permissions(closed, std::filesystem::perms::none);
    std::string text;
    for (int i = 0; i < 100; ++i) text += "Это текстовый файл, а не база данных.\n";

    const struct {
        const char* name;
        std::string connectionString;
        std::string password;
        TIBErrorCause cause;
    } cases[] = {
        {"wrong password", db.DatabaseName(), server.password + "x", WrongLogin},
        {"refused port", server.host + "/1:" + FilePath(), server.password, ServerUnreachable},
        {"unknown host", "no-such-host.invalid/3050:" + FilePath(), server.password, UnknownHost},
        {"missing file", server.ConnectionString(FilePath() + "-missing.fdb"), server.password,
         FileNotOpened},
        {"a file the server may not open", server.ConnectionString(closed), server.password, FileNotOpened},
        {"a text file", server.ConnectionString(Beside("text.fdb", text)), server.password, NotADatabase},
        {"a file shorter than a page", server.ConnectionString(Beside("short.fdb", "short\n")),
         server.password, NotADatabase},
        {"a database of a later version", server.ConnectionString(laterVersion), server.password, WrongOds},
        {"a database another program holds", server.ConnectionString(held), server.password, FileLocked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EIBError failure = FailedConnect(c.connectionString, c.password);
        EXPECT_EQ(IBErrorCause(failure), c.cause) << failure.Message();
        EXPECT_FALSE(IsConnectionLost(failure) && c.cause != ServerUnreachable);
        // The client's own text stays, under the sentence.
        EXPECT_EQ(ExplainedMessage(failure), IBErrorAdvice(c.cause) + "\r\n" + failure.Message());
    }
    db.Open();
}

TEST_F(IBErrorServerTest, ALockConflictConcernsTheStatementAndADroppedConnectionEndsTheWork) {
    Sql({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)"});
    Sql({"INSERT INTO T VALUES (1, 10)"});
    TIBTransaction other;
    other.SetDefaultDatabase(&db);
    other.StartTransaction();
    Exec(other, "UPDATE T SET V = 11 WHERE ID = 1");
    tr.StartTransaction();
    const EIBError conflict = FailedStatement(tr, "UPDATE T SET V = 12 WHERE ID = 1");
    EXPECT_EQ(IBErrorCause(conflict), LockConflict) << conflict.Message();
    EXPECT_FALSE(IsConnectionLost(conflict));
    const EIBError duplicate = FailedStatement(tr, "INSERT INTO T VALUES (1, 13)");
    EXPECT_EQ(IBErrorCause(duplicate), Other) << duplicate.Message();
    EXPECT_FALSE(IsConnectionLost(duplicate));
    other.Rollback();

    // An administrator ends the attachment, as a shutdown of the database does.
    const TToolResult drop = RunIsql("CONNECT '" + db.DatabaseName() +
                                         "';\nDELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> "
                                         "CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0;\nCOMMIT;\n",
                                     server.password);
    ASSERT_EQ(drop.exitCode, 0) << drop.output;
    for (const char* sql : {"INSERT INTO T VALUES (2, 20)", "INSERT INTO T VALUES (3, 30)"}) {
        const EIBError lost = FailedStatement(tr, sql);
        EXPECT_EQ(IBErrorCause(lost), ConnectionLost) << lost.Message();
        EXPECT_TRUE(IsConnectionLost(lost));
    }
    try {
        db.Close();
    } catch (const EIBError&) {
    }
    db.Open();
}

}  // namespace
