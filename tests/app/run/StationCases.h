#pragma once

// Station data shared by the tests of the run and the end-to-end tests.

#include <string>
#include <vector>

#include "tests/app/run/StationTriggers.h"
#include "tests/support/firebird/StationTestDatabase.h"

// Controllers 1 to 3 of version 2, 9 of version 1; operator number 1001 is operator 1 of office 1,
// 1999 maps to nobody. Records made by the station have GSM_ID 7, restored ones 1.
inline constexpr const char* kStation = R"SQL(
INSERT INTO TULVO (TU_ID, TU_VERSION) VALUES (1, 2);
INSERT INTO TULVO (TU_ID, TU_VERSION) VALUES (2, 2);
INSERT INTO TULVO (TU_ID, TU_VERSION) VALUES (3, 2);
INSERT INTO TULVO (TU_ID, TU_VERSION) VALUES (9, 1);
INSERT INTO OPERATORS (OFC_ID, OP_ID, OP_SHORTNAME) VALUES (1, 1, 'Иванов И.И.');
INSERT INTO USERNUMBERS (UN_NUM, UN_TYPE, OFC_ID, UN_USERID) VALUES (1001, 1, 1, 1);
)SQL";

inline std::string Event(int controller, const char* time, int opNumber = 1001) {
    return "INSERT INTO AZSEVENTS (TU_ID, EV_MSGNUM, EV_TIME, EV_PARAM1, EV_OPNUM, EV_CARNUM) VALUES (" +
           std::to_string(controller) + ", 518, '" + time + "', 123, " + std::to_string(opNumber) +
           ", NULL);\n";
}

inline std::string Record(int controller, int number, const char* time) {
    return "INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, TD_TIME, GSM_ID) VALUES (" +
           std::to_string(controller) + ", " + std::to_string(number) + ", 1, 1, '" + time + "', 7);\n";
}

// The numbering examples: along controller 1 two missing, record 7, two missing; along
// controller 2 missing, record 5, missing; controller 3 starts at its record 10; controller 9
// is of another version; one event of controller 2 has an operator number of nobody.
inline std::string NumberingCase() {
    return Event(1, "2024-05-01 08:00:00") + Event(1, "2024-05-01 08:10:00") +
           Event(1, "2024-05-01 09:00:00") + Record(1, 7, "2024-05-01 09:00:01") +
           Event(1, "2024-05-01 10:00:00") + Event(1, "2024-05-01 10:05:00") +
           Event(2, "2024-05-01 08:00:00") + Event(2, "2024-05-01 09:00:00") +
           Record(2, 5, "2024-05-01 09:00:00") + Event(2, "2024-05-01 10:00:00") +
           Event(2, "2024-05-01 11:00:00", 1999) + Event(3, "2024-05-01 08:00:00") +
           Record(3, 10, "2024-05-01 07:59:58") + Event(3, "2024-05-01 09:00:00") +
           Event(9, "2024-05-01 08:00:00");
}

inline constexpr const char* kRestoredRows =
    "SELECT TU_ID, TD_TURECID, COALESCE(OP_ID, 0) FROM TIDELOG WHERE GSM_ID = 1 ORDER BY TU_ID, TD_TURECID";

inline TTextRows Rows(std::initializer_list<std::vector<std::string>> rows) {
    return TTextRows(rows);
}

inline const TTextRows kNumbered = Rows({{"1", "1", "1"},
                                         {"1", "2", "1"},
                                         {"1", "8", "1"},
                                         {"1", "9", "1"},
                                         {"2", "1", "1"},
                                         {"2", "6", "1"},
                                         {"2", "7", "0"},
                                         {"3", "11", "1"}});
