#pragma once

// Triggers added to a station database, shared by the tests of the insertion, the run, the
// console and the end-to-end tests: rows the server refuses by their values, and an insertion that
// lasts long enough for a connection to be ended while a row is inserted.

#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>

#include "tests/support/firebird/StationTestDatabase.h"

// Added to a station: a trigger refuses, by their values, the restored records (GSM_ID 1) of
// `controller` with these record numbers, raising its exception ROW_REFUSED ("row refused"), as a
// station's own triggers may refuse rows.
inline std::string RefusedRecords(int controller, std::initializer_list<int> numbers) {
    std::string list;
    for (const int number : numbers) list += (list.empty() ? "" : ", ") + std::to_string(number);
    return "CREATE EXCEPTION ROW_REFUSED 'row refused';\n"
           "SET TERM ^ ;\n"
           "CREATE TRIGGER REFUSE_ROWS FOR TIDELOG BEFORE INSERT AS BEGIN "
           "IF (NEW.GSM_ID = 1 AND NEW.TU_ID = " +
           std::to_string(controller) + " AND NEW.TD_TURECID IN (" + list +
           ")) THEN EXCEPTION ROW_REFUSED; END^\n"
           "SET TERM ; ^\n";
}

// Added to a station: inserting the restored record `number` of `controller` keeps the server at
// work for some ten seconds, in a trigger that first tells it has begun in a table of its own,
// INSERTION_STARTED, so that the connection can be ended from another one while the row is
// inserted (WaitUntilTheSlowInsertionRuns).
inline std::string SlowInsertionOfRecord(int controller, int number) {
    return "CREATE TABLE INSERTION_STARTED (N INTEGER);\n"
           "SET TERM ^ ;\n"
           "CREATE TRIGGER SLOW_INSERTION FOR TIDELOG BEFORE INSERT AS DECLARE I INTEGER = 0; BEGIN "
           "IF (NEW.GSM_ID = 1 AND NEW.TU_ID = " +
           std::to_string(controller) + " AND NEW.TD_TURECID = " + std::to_string(number) +
           ") THEN BEGIN "
           "IN AUTONOMOUS TRANSACTION DO INSERT INTO INSERTION_STARTED VALUES (1); "
           "WHILE (I < 60000000) DO I = I + 1; END END^\n"
           "SET TERM ; ^\n";
}

// Waits until the slow insertion of SlowInsertionOfRecord has begun; false after a minute.
inline bool WaitUntilTheSlowInsertionRuns(const TStationTestDatabase& db) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (db.Query("SELECT COUNT(*) FROM INSERTION_STARTED") != TTextRows{{"0"}}) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}
