#pragma once

#include <string>
#include <string_view>

#include "tests/support/firebird/FbServerSettings.h"
#include "tests/support/firebird/IsqlListOutput.h"

// What a fresh test database holds when it is created.
enum class TTestSchema {
    Station,  // the six tables of a station database, empty
    None      // nothing: an empty database for tests of their own tables
};

// A fresh database in Windows-1251 on the private test server, under a name
// no other test uses, dropped again by the destructor. SQL goes through
// isql-fb as SYSDBA with the connection character set UTF8, so texts in the
// statements and in the results are UTF-8. Not thread-safe.
class TStationTestDatabase {
public:
    // Creates the database; throws Exception when FB_TEST_* are missing or the
    // server refuses, with the server's message.
    explicit TStationTestDatabase(TTestSchema schema = TTestSchema::Station,
                                  std::string_view stem = "station");
    // The same on another server than the shared one.
    TStationTestDatabase(TFbServerSettings server, TTestSchema schema, std::string_view stem);
    TStationTestDatabase(const TStationTestDatabase&) = delete;
    TStationTestDatabase& operator=(const TStationTestDatabase&) = delete;
    // Drops the database; a failure is reported on stderr, never thrown.
    ~TStationTestDatabase();

    const TFbServerSettings& Server() const { return server_; }
    const std::string& Host() const { return server_.host; }
    const std::string& Port() const { return server_.port; }
    const std::string& Password() const { return server_.password; }
    // The database file as the server sees it.
    const std::string& FilePath() const { return filePath_; }
    // "host/port:file", as the program's connection string forms it.
    std::string ConnectionString() const { return server_.ConnectionString(filePath_); }

    // Runs statements ending in ";" and commits them; throws Exception with
    // isql's messages when one fails, and then commits none of the data
    // changes (DDL, such as CREATE TABLE, commits at once, as in isql).
    void Execute(std::string_view statements) const;
    // Runs one select (its ";" may be left out) and returns its rows as isql
    // shows the values: NULL as kIsqlNull, numbers and time stamps as text.
    TTextRows Query(std::string_view select) const;

private:
    void UseAsyncWrites() const;
    std::string RunInDatabase(std::string_view body) const;
    void Drop() const;

    TFbServerSettings server_;
    std::string filePath_;
};
