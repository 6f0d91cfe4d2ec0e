#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "FbTestServer.h"
#include "platform/db/IBDataSet.h"
#include "platform/db/IBError.h"
#include "platform/db/IBTransaction.h"
#include "platform/db/detail/FbClientLibrary.h"

using ::testing::HasSubstr;

namespace {

TEST(FbClientLibraryTest, MissingLibraryIsAnExceptionNamingIt) {
    try {
        detail::TFbClientLibrary library("libfbclient-not-installed.so.9");
        FAIL() << "a missing library loaded";
    } catch (const EIBError&) {
        FAIL() << "a missing library is no server error";
    } catch (const Exception& e) {
        EXPECT_THAT(e.Message(), HasSubstr("libfbclient-not-installed.so.9"));
    }
}

// Connection attempts that the server or the client refuses, each with the
// client library's own text.
class IBConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = TFbServerSettings::FromEnvironment();
        // The client would fall back on these when no password is given.
        unsetenv("ISC_USER");
        unsetenv("ISC_PASSWORD");
        db.Params().SetValue("user_name", "SYSDBA");
    }
    // The client's text of a failed connect.
    std::string FailedConnect(const std::string& connectionString) {
        db.SetDatabaseName(connectionString);
        try {
            db.Open();
        } catch (const EIBError& e) {
            EXPECT_FALSE(db.Connected());
            EXPECT_NE(e.IBErrorCode(), 0);
            return e.Message();
        }
        ADD_FAILURE() << "connected to " << connectionString;
        db.Close();
        return {};
    }
    // A database that exists on the server, for the password cases.
    std::string ExistingDatabase() {
        std::string name = server.ConnectionString(server.UniqueDatabasePath("conn"));
        TIBDatabase creator;
        creator.SetDatabaseName(name);
        creator.Params().SetValue("user_name", "SYSDBA");
        creator.Params().SetValue("password", server.password);
        creator.CreateDatabase();
        creator.Close();
        created = name;
        return name;
    }
    void TearDown() override {
        if (created.empty()) return;
        TIBDatabase dropper;
        dropper.SetDatabaseName(created);
        dropper.Params().SetValue("user_name", "SYSDBA");
        dropper.Params().SetValue("password", server.password);
        dropper.Open();
        dropper.DropDatabase();
    }

    TFbServerSettings server;
    TIBDatabase db;
    std::string created;
};

TEST_F(IBConnectionTest, WrongPasswordIsRefusedWithTheClientText) {
    std::string name = ExistingDatabase();
    db.Params().SetValue("password", server.password + "x");
    EXPECT_THAT(FailedConnect(name), HasSubstr("user name and password are not defined"));
}

TEST_F(IBConnectionTest, EmptyPasswordSendsNoPassword) {
    std::string name = ExistingDatabase();
    db.Params().SetValue("password", "");
    EXPECT_FALSE(db.Params().Contains("password"));
    EXPECT_THAT(FailedConnect(name), HasSubstr("user name and password are not defined"));

    // The client takes the password from ISC_PASSWORD only when the connect
    // sends none: an empty password sent would be refused.
    setenv("ISC_PASSWORD", server.password.c_str(), 1);
    db.Open();
    EXPECT_TRUE(db.Connected());
    db.Close();
    db.Params().SetValue("password", server.password + "x");
    EXPECT_THAT(FailedConnect(name), HasSubstr("user name and password are not defined"));
    unsetenv("ISC_PASSWORD");
}

TEST_F(IBConnectionTest, MissingFileIsRefused) {
    db.Params().SetValue("password", server.password);
    EXPECT_THAT(FailedConnect(server.ConnectionString(server.dbDir + "/no-such-database.fdb")),
                HasSubstr("I/O error"));
}

TEST_F(IBConnectionTest, AMessageLongerThanItsBufferIsCutAndSaysSo) {
    db.Params().SetValue("password", server.password);
    // The client quotes the file name of 10,000 letters in its text.
    const std::string message =
        FailedConnect(server.ConnectionString("/tmp/" + std::string(10000, 'f') + ".fdb"));
    EXPECT_THAT(message, HasSubstr("fffff"));
    EXPECT_LE(message.size(), 4096u + 200u);
    EXPECT_TRUE(message.ends_with("…")) << message.substr(message.size() - 20);
}

TEST_F(IBConnectionTest, UnreachablePortIsRefused) {
    db.Params().SetValue("password", server.password);
    // Port 1 on loopback has no listener.
    EXPECT_THAT(FailedConnect(server.host + "/1:" + server.dbDir + "/x.fdb"), HasSubstr("connect"));
}

TEST_F(IBConnectionTest, ConnectsAndDisconnects) {
    std::string name = ExistingDatabase();
    db.Params().SetValue("password", server.password);
    db.SetDatabaseName(name);
    db.Open();
    EXPECT_TRUE(db.Connected());
    db.Close();
    EXPECT_FALSE(db.Connected());
}

// The process name replaces the executable's path that the client would send; the client still
// sends the process id.
TEST_F(IBConnectionTest, TheProcessNameIsWhatTheServerShowsOfTheAttachment) {
    std::string name = ExistingDatabase();
    db.Params().SetValue("password", server.password);
    db.Params().SetValue("process_name", "Raruduz test; pid=12");
    db.SetDatabaseName(name);
    db.Open();
    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    tr.Params().Add("read");
    tr.StartTransaction();
    TIBDataSet ds;
    ds.SetDatabase(&db);
    ds.SetTransaction(&tr);
    ds.SetSelectSQL(
        "SELECT MON$REMOTE_PROCESS, MON$REMOTE_PID FROM MON$ATTACHMENTS "
        "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    ds.Open();
    EXPECT_EQ(ds.FieldByName("MON$REMOTE_PROCESS").AsString(), "Raruduz test; pid=12");
    EXPECT_EQ(ds.FieldByName("MON$REMOTE_PID").AsInteger(), getpid());
    ds.Close();
    tr.Commit();
    db.Close();
}

}  // namespace
