/*
 * Gives a test its own database: the constructor creates the file through isql, switches off
 * forced writes and loads the schema when asked, and the destructor drops it. Execute and Query
 * both go through RunInDatabase, which starts a new isql process and connection for each call, so
 * no session state carries over from one call to the next.
 */
#include "tests/support/firebird/StationTestDatabase.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "platform/sysutils/Exception.h"
#include "tests/support/firebird/FirebirdTool.h"

namespace {

std::string ReadSchema() {
    std::ifstream file(STATION_SCHEMA_SQL);
    if (!file) throw Exception(std::string("Cannot read the station schema ") + STATION_SCHEMA_SQL);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// An SQL string literal; the path is ours, but a quote in FB_TEST_DBDIR must not break the statement.
std::string Quoted(std::string_view text) {
    std::string literal = "'";
    // Doubles each quote: a'b becomes 'a''b'.
    for (char c : text) literal += c == '\'' ? std::string("''") : std::string(1, c);
    return literal + "'";
}

// Ends the text with a semicolon without doubling one already there: "SELECT 1;" followed by a
// line break keeps its single semicolon. Without a terminator isql would read the following COMMIT
// as part of the statement.
std::string WithTerminator(std::string_view statement) {
    std::string text(statement);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty() || text.back() != ';') text += ';';
    return text + '\n';
}

}  // namespace

TStationTestDatabase::TStationTestDatabase(TTestSchema schema, std::string_view stem)
    : TStationTestDatabase(TFbServerSettings::FromEnvironment(), schema, stem) {}

// The path is derived from server_, not from the moved-from parameter, so server_ must be declared
// before filePath_ in the class.
TStationTestDatabase::TStationTestDatabase(TFbServerSettings server, TTestSchema schema,
                                           std::string_view stem)
    : server_(std::move(server)), filePath_(server_.UniqueDatabasePath(stem)) {
    std::string create =
        "CREATE DATABASE " + Quoted(ConnectionString()) + " PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1251;\n";
    TToolResult result = RunIsql(create, server_.password);
    // Thrown outside the try block, since there is no database to drop yet.
    if (result.exitCode != 0)
        throw Exception("Cannot create the test database " + ConnectionString() + ":\n" + result.output);
    try {
        // Comes before the schema, so that loading it already runs without forced writes.
        UseAsyncWrites();
        if (schema == TTestSchema::Station) RunInDatabase(ReadSchema());
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the new database is
        // dropped here before the error goes on.
        Drop();
        throw;
    }
}

TStationTestDatabase::~TStationTestDatabase() {
    Drop();
}

// Reports failures instead of throwing: it runs in the destructor and while another exception is
// being handled, which a new one would replace.
void TStationTestDatabase::Drop() const {
    try {
        TToolResult result =
            RunIsql("CONNECT " + Quoted(ConnectionString()) + ";\nDROP DATABASE;\n", server_.password);
        if (result.exitCode != 0)
            std::cerr << "Cannot drop the test database " << ConnectionString() << ":\n"
                      << result.output << '\n';
    } catch (const std::exception& error) {
        std::cerr << "Cannot drop the test database " << ConnectionString() << ": " << error.what() << '\n';
    }
}

// Test databases are thrown away, so forced writes only cost time (the schema
// alone takes seconds with them on a busy disk).
void TStationTestDatabase::UseAsyncWrites() const {
    // The service manager is addressed in place of a database file; the file goes separately as
    // dbname, by its path on the server.
    const std::string service = server_.host + "/" + server_.port + ":service_mgr";
    TToolResult result = RunFirebirdTool(
        "fbsvcmgr", {service, "action_properties", "dbname", filePath_, "prp_write_mode", "prp_wm_async"}, "",
        server_.password);
    if (result.exitCode != 0)
        throw Exception("Cannot switch " + ConnectionString() + " to asynchronous writes:\n" + result.output);
}

std::string TStationTestDatabase::RunInDatabase(std::string_view body) const {
    std::string script = "CONNECT " + Quoted(ConnectionString()) + ";\n" + std::string(body);
    TToolResult result = RunIsql(script, server_.password);
    // The exception carries isql's output, which holds the message of the failing statement.
    if (result.exitCode != 0)
        throw Exception("isql-fb failed on " + ConnectionString() + ":\n" + result.output);
    return result.output;
}

void TStationTestDatabase::Execute(std::string_view statements) const {
    // isql stops at the first failure, so the COMMIT is reached only when
    // every statement succeeded (DDL commits at once, as isql does by default).
    RunInDatabase(WithTerminator(statements) + "COMMIT;\n");
}

// List mode must be set before the select, as ParseIsqlList understands only that layout.
TTextRows TStationTestDatabase::Query(std::string_view select) const {
    return ParseIsqlList(RunInDatabase("SET LIST ON;\n" + WithTerminator(select)));
}
