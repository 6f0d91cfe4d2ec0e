#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/db/IBDataSet.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBTransaction.h"
#include "platform/sysutils/System.h"

// The private test server of scripts/test-firebird.sh, from FB_TEST_* variables.
struct TFbTestServer {
    std::string host, port, password, dbDir;

    static bool Available() {
        for (const char* name : {"FB_TEST_HOST", "FB_TEST_PORT", "FB_TEST_PASSWORD", "FB_TEST_DBDIR"})
            if (!std::getenv(name)) return false;
        return true;
    }
    static TFbTestServer FromEnvironment() {
        return {std::getenv("FB_TEST_HOST"), std::getenv("FB_TEST_PORT"), std::getenv("FB_TEST_PASSWORD"),
                std::getenv("FB_TEST_DBDIR")};
    }
    // The connection string of a file in the server's database folder.
    std::string ConnectionString(const std::string& fileName) const {
        return host + "/" + port + ":" + dbDir + "/" + fileName;
    }
    // A file name no other test process uses.
    static std::string UniqueFileName(const std::string& stem) {
        static std::atomic<int> counter{0};
        return stem + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter) + ".fdb";
    }
};

// A database test fails rather than skips without its server.
#define REQUIRE_FB_SERVER()                                                                              \
    if (!TFbTestServer::Available())                                                                     \
    GTEST_FAIL() << "FB_TEST_HOST, FB_TEST_PORT, FB_TEST_PASSWORD and FB_TEST_DBDIR are not set: start " \
                    "scripts/test-firebird.sh and source its env.sh"

// A fresh database of its own for each test, created on the test server in
// Windows-1251 and dropped afterwards; `db`, `tr` and `Sql` work in it.
class FbDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_FB_SERVER();
        server = TFbTestServer::FromEnvironment();
        db.SetDatabaseName(server.ConnectionString(TFbTestServer::UniqueFileName("db")));
        db.Params().SetValue("user_name", "SYSDBA");
        db.Params().SetValue("password", server.password);
        db.Params().SetValue("set_db_charset", "WIN1251");
        db.CreateDatabase();
        db.Params().SetValue("set_db_charset", "");
        tr.SetDefaultDatabase(&db);
        tr.Params().Add("read_committed");
        tr.Params().Add("rec_version");
        tr.Params().Add("nowait");
        db.SetDefaultTransaction(&tr);
    }
    void TearDown() override {
        if (db.Connected()) db.DropDatabase();
    }
    // Runs statements in a transaction of their own and commits them.
    void Sql(std::initializer_list<const char*> statements) {
        TIBTransaction own;
        own.SetDefaultDatabase(&db);
        own.StartTransaction();
        TIBDataSet ds;
        ds.SetDatabase(&db);
        ds.SetTransaction(&own);
        for (const char* statement : statements) {
            ds.SetSelectSQL(statement);
            ds.ExecSQL();
        }
        own.Commit();
    }

    TFbTestServer server;
    TIBDatabase db;
    TIBTransaction tr;
};
