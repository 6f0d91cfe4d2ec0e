#pragma once

// Stations whose run lasts, for the tests of a cancel or a signal: many rows to read, or a select
// that keeps the server at work for a long time in one call, which must stop the server too.

#include <chrono>
#include <string>
#include <thread>

#include "tests/app/run/StationCases.h"

// Controller 1 with `count` events a minute apart and no records.
inline std::string ManyMissing(int count) {
    return "SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < " + std::to_string(count) +
           ") DO BEGIN INSERT INTO AZSEVENTS (TU_ID, EV_MSGNUM, EV_TIME, EV_PARAM1, EV_OPNUM) "
           "VALUES (1, 518, DATEADD(:i MINUTE TO TIMESTAMP '2024-05-01 00:00:00'), 100, 1001); i = i + 1; "
           "END "
           "END^\nSET TERM ; ^\n";
}

// Controller 1 with `events` (at most 60) events without records, each of which costs the server
// about `secondsEach` seconds in the select's condition (EV_MSGNUM becomes a computed column that
// spins): the server works for that long on every event before it can sort and send the first row.
inline std::string SlowSelectStation(int events, int secondsEach = 1) {
    std::string sql = std::string(kStation) +
                      "SET TERM ^ ;\n"
                      "CREATE FUNCTION SPIN (N INTEGER) RETURNS INTEGER AS DECLARE I INTEGER = 0; "
                      "BEGIN WHILE (I < N) DO I = I + 1; RETURN 0; END^\n"
                      "SET TERM ; ^\n";
    for (int i = 0; i < events; ++i)
        sql +=
            Event(1, ("2024-05-01 08:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00").c_str());
    // Without the indexes the server sorts, so the condition is worked out for every event first.
    return sql +
           "COMMIT;\n"
           "DROP INDEX AZSEVENTS_TU_TIME;\n"
           "DROP INDEX AZSEVENTS_MSGNUM;\n"
           "ALTER TABLE AZSEVENTS DROP EV_MSGNUM;\n"
           "ALTER TABLE AZSEVENTS ADD EV_MSGNUM COMPUTED BY (518 + SPIN(" +
           std::to_string(3000000 * secondsEach) + "));\n";
}

// Added to a station: the commit of a transaction that restored rows takes some seconds of the
// server's work, and tells that it has begun in a table of its own, COMMIT_STARTED, at once.
inline constexpr const char* kSlowCommit =
    "CREATE TABLE COMMIT_STARTED (N INTEGER);\n"
    "SET TERM ^ ;\n"
    "CREATE TRIGGER MARK_RESTORED FOR TIDELOG AFTER INSERT AS DECLARE X INTEGER; BEGIN "
    "IF (NEW.GSM_ID = 1) THEN X = RDB$SET_CONTEXT('USER_TRANSACTION', 'RESTORED', 1); END^\n"
    "CREATE TRIGGER SLOW_COMMIT ON TRANSACTION COMMIT AS DECLARE I INTEGER = 0; BEGIN "
    "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'RESTORED') IS NOT NULL) THEN BEGIN "
    "IN AUTONOMOUS TRANSACTION DO INSERT INTO COMMIT_STARTED VALUES (1); "
    "WHILE (I < 10000000) DO I = I + 1; END END^\n"
    "SET TERM ; ^\n";

// Waits until a commit of restored rows has begun (kSlowCommit); false after two minutes.
inline bool WaitUntilTheCommitRuns(const TStationTestDatabase& db) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (db.Query("SELECT COUNT(*) FROM COMMIT_STARTED") != Rows({{"0"}})) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// Waits until another attachment has the server run the station's select; false after a minute.
inline bool WaitUntilTheSelectRuns(const TStationTestDatabase& db) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        const TTextRows running = db.Query(
            "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND "
            "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING 'FROM AZSEVENTS e'");
        if (running != Rows({{"0"}})) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}
