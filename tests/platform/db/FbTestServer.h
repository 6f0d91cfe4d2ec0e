#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/db/IBDataSet.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBTransaction.h"
#include "tests/support/firebird/FbServerSettings.h"

// A fresh database of its own for each test, created on the test server in
// Windows-1251 and dropped afterwards; `db`, `tr` and `Sql` work in it. Without
// FB_TEST_* the settings throw in SetUp, so the test fails naming them.
class FbDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = TFbServerSettings::FromEnvironment();
        db.SetDatabaseName(server.ConnectionString(server.UniqueDatabasePath("db")));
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

    TFbServerSettings server;
    TIBDatabase db;
    TIBTransaction tr;
};
