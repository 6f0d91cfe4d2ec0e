#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "StationFixture.h"

namespace {

// (EV_ID, TD_TURECID or -1 for NULL) of every row of the select.
using TMatches = std::vector<std::pair<int, int>>;

class SelectEventsTest : public StationFixture {
protected:
    TMatches ResultRows() {
        OpenSelect();
        TMatches rows;
        int lastController = -1;
        double lastTime = 0;
        for (; !c_.dsRead.Eof(); c_.dsRead.Next()) {
            TIBField record = c_.dsRead.FieldByName("TD_TURECID");
            rows.emplace_back(c_.dsRead.FieldByName("EV_ID").AsInteger(),
                              record.IsNull() ? -1 : record.AsInteger());
            // Ordered by controller, then event time.
            int controller = c_.dsRead.FieldByName("TU_ID").AsInteger();
            double time = c_.dsRead.FieldByName("EV_TIME").AsDateTime();
            EXPECT_TRUE(controller > lastController || (controller == lastController && time >= lastTime));
            lastController = controller;
            lastTime = time;
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

// Operator numbers 101 and 102 belong to operators 1 and 2 of office 1; 999 has no mapping.
constexpr const char* kPeople =
    "INSERT INTO TULVO (TU_ID, TU_VERSION) VALUES (1, 2);"
    "INSERT INTO TULVO (TU_ID, TU_VERSION) VALUES (2, 1);"
    "INSERT INTO OPERATORS (OFC_ID, OP_ID, OP_SHORTNAME) VALUES (1, 1, 'Иванов');"
    "INSERT INTO OPERATORS (OFC_ID, OP_ID, OP_SHORTNAME) VALUES (1, 2, 'Петров');"
    "INSERT INTO USERNUMBERS (UN_NUM, UN_TYPE, OFC_ID, UN_USERID) VALUES (101, 1, 1, 1);"
    "INSERT INTO USERNUMBERS (UN_NUM, UN_TYPE, OFC_ID, UN_USERID) VALUES (102, 1, 1, 2);";

TEST_F(SelectEventsTest, MatchesRecordsOfTheSameControllerAndOperatorWithinTheWindow) {
    station_.Execute(kPeople);
    station_.Execute(
        // 1: two records of its operator within the window give two rows.
        "INSERT INTO AZSEVENTS (EV_ID, TU_ID, EV_MSGNUM, EV_TIME, EV_OPNUM) VALUES (1, 1, 518, '2023-03-15 "
        "10:00:00', 101);"
        "INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, TD_TIME) VALUES (1, 5, 1, 1, '2023-03-15 "
        "09:59:59');"
        "INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, TD_TIME) VALUES (1, 6, 1, 1, '2023-03-15 "
        "10:00:01');"
        // 2 and 3: two events near one record are both matched.
        "INSERT INTO AZSEVENTS (EV_ID, TU_ID, EV_MSGNUM, EV_TIME, EV_OPNUM) VALUES (2, 1, 518, '2023-03-15 "
        "11:00:00', 101);"
        "INSERT INTO AZSEVENTS (EV_ID, TU_ID, EV_MSGNUM, EV_TIME, EV_OPNUM) VALUES (3, 1, 518, '2023-03-15 "
        "11:00:02', 101);"
        "INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, TD_TIME) VALUES (1, 7, 1, 1, '2023-03-15 "
        "11:00:01');"
        // 4: a record of another operator at the same moment does not match.
        "INSERT INTO AZSEVENTS (EV_ID, TU_ID, EV_MSGNUM, EV_TIME, EV_OPNUM) VALUES (4, 1, 518, '2023-03-15 "
        "12:00:00', 101);"
        "INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, TD_TIME) VALUES (1, 8, 1, 2, '2023-03-15 "
        "12:00:00');"
        // 5: an operator number without a mapping never matches, not even a record without operator.
        "INSERT INTO AZSEVENTS (EV_ID, TU_ID, EV_MSGNUM, EV_TIME, EV_OPNUM) VALUES (5, 1, 518, '2023-03-15 "
        "13:00:00', 999);"
        "INSERT INTO TIDELOG (TU_ID, TD_TURECID, TD_TIME) VALUES (1, 9, '2023-03-15 13:00:00');"
        // Not returned: a controller of version 1, one missing from TULVO, another event number.
        "INSERT INTO AZSEVENTS (EV_ID, TU_ID, EV_MSGNUM, EV_TIME, EV_OPNUM) VALUES (6, 2, 518, '2023-03-15 "
        "10:00:00', 101);"
        "INSERT INTO AZSEVENTS (EV_ID, TU_ID, EV_MSGNUM, EV_TIME, EV_OPNUM) VALUES (7, 3, 518, '2023-03-15 "
        "10:00:00', 101);"
        "INSERT INTO AZSEVENTS (EV_ID, TU_ID, EV_MSGNUM, EV_TIME, EV_OPNUM) VALUES (8, 1, 512, '2023-03-15 "
        "14:00:00', 101);");
    EXPECT_EQ(ResultRows(), (TMatches{{1, 5}, {1, 6}, {2, 7}, {3, 7}, {4, -1}, {5, -1}}));
    MoveToEvent(5);
    EXPECT_TRUE(c_.dsRead.FieldByName("OP_ID").IsNull());
    EXPECT_TRUE(c_.dsRead.FieldByName("OFC_ID").IsNull());
}

// The window is 1/30000 day, which the server takes as 0.00003333 day
// (2.879712 s) and compares at its precision of 1/10000 s.
TEST_F(SelectEventsTest, WindowEndsAsTheServerComputesThem) {
    station_.Execute(kPeople);
    station_.Execute(
        "INSERT INTO AZSEVENTS (EV_ID, TU_ID, EV_MSGNUM, EV_TIME, EV_OPNUM) VALUES (1, 1, 518, '2023-03-15 "
        "10:00:00', 101);"
        "INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, TD_TIME) VALUES (1, 1, 1, 1, '2023-03-15 "
        "10:00:02.8797');"
        "INSERT INTO AZSEVENTS (EV_ID, TU_ID, EV_MSGNUM, EV_TIME, EV_OPNUM) VALUES (2, 1, 518, '2023-03-15 "
        "11:00:00', 101);"
        "INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, TD_TIME) VALUES (1, 2, 1, 1, '2023-03-15 "
        "11:00:02.8798');"
        "INSERT INTO AZSEVENTS (EV_ID, TU_ID, EV_MSGNUM, EV_TIME, EV_OPNUM) VALUES (3, 1, 518, '2023-03-15 "
        "12:00:00', 101);"
        "INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, TD_TIME) VALUES (1, 3, 1, 1, '2023-03-15 "
        "11:59:57.1203');"
        "INSERT INTO AZSEVENTS (EV_ID, TU_ID, EV_MSGNUM, EV_TIME, EV_OPNUM) VALUES (4, 1, 518, '2023-03-15 "
        "13:00:00', 101);"
        "INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, TD_TIME) VALUES (1, 4, 1, 1, '2023-03-15 "
        "12:59:57.1202');");
    EXPECT_EQ(ResultRows(), (TMatches{{1, 1}, {2, -1}, {3, 3}, {4, -1}}));
}

TEST_F(SelectEventsTest, EmptyEventTableGivesAnEmptyResult) {
    station_.Execute(kPeople);
    station_.Execute(
        "INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, TD_TIME) VALUES (1, 1, 1, 1, '2023-03-15 "
        "10:00:00');");
    EXPECT_EQ(ResultRows(), TMatches{});
    EXPECT_EQ(c_.dsRead.RecordCount(), 0);
}

}  // namespace
