#pragma once

#include <string>
#include <string_view>

// Where the private test server of scripts/test-firebird.sh listens, read
// from FB_TEST_HOST, FB_TEST_PORT, FB_TEST_PASSWORD and FB_TEST_DBDIR.
struct TFbServerSettings {
    std::string host;
    std::string port;
    std::string password;
    std::string dbDir;  // a folder the server may create databases in, no trailing "/"

    // Reads the variables; throws Exception naming every one that is missing
    // or empty, so that a database test fails instead of passing unseen.
    static TFbServerSettings FromEnvironment();

    // The client's TCP/IP connection string "host/port:file" of a database file.
    std::string ConnectionString(const std::string& filePath) const;
    // A database file in dbDir, "<stem>-<pid>-<n>-<random>.fdb", that no other
    // test process or run uses.
    std::string UniqueDatabasePath(std::string_view stem) const;
};
