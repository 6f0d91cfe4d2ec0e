/*
 * Holds the SQL text of a restoration: the select that finds the events and the one-row insert.
 */
#include "app/station/StationStatements.h"

// TIMESTAMP arithmetic counts in days, so 1/30000 is a window of about 2.9 seconds either side.
// The TU_VERSION test drops events without a TULVO row, despite the LEFT JOIN.
std::string SelectEventsSql() {
    // The blanks inside and at the ends of the lines are part of the text.
    return "SELECT e.*, t.TD_TURECID, t.TD_LITERS AS FACTDOZA, op.OFC_ID, op.OP_ID,        op.OP_SHORTNAME, "
           "car.CAR_ID, car.CAR_NUMBER\r\n"
           "FROM AZSEVENTS e\r\n"
           "LEFT JOIN TULVO tu ON tu.TU_ID = e.TU_ID\r\n"
           "LEFT JOIN USERNUMBERS uno ON (uno.UN_NUM = e.EV_OPNUM)\r\n"
           "LEFT JOIN USERNUMBERS unc ON (unc.UN_NUM = e.EV_CARNUM)\r\n"
           "LEFT JOIN OPERATORS op ON (op.OFC_ID=uno.OFC_ID) AND (op.OP_ID=uno.UN_USERID)\r\n"
           "LEFT JOIN CARS car ON (car.OFC_ID=unc.OFC_ID) AND (car.CAR_ID=unc.UN_USERID)\r\n"
           "LEFT JOIN TIDELOG t ON (e.TU_ID = t.TU_ID) AND\r\n"
           "  (t.TD_TIME BETWEEN e.EV_TIME-1/30000.00000000 AND e.EV_TIME+1/30000.00000000) AND \r\n"
           "  (t.OP_OFCID = uno.OFC_ID) AND (t.OP_ID = uno.UN_USERID) \r\n"
           "WHERE (e.EV_MSGNUM = 518) AND (TU_VERSION = 2)\r\n"
           "ORDER BY e.TU_ID, e.EV_TIME";
}

// OFCID fills both OP_OFCID and CAR_OFCID. The constants must stay equal to those in
// TideLogBlockSql, or a row would differ by its path.
std::string InsertTideLogSql() {
    return " INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, CAR_OFCID, CAR_ID, TD_TIME, GSM_ID, "
           "TD_LITERS, "
           "TD_TEHTIDE, TRK_NUM, TC_NUM, TD_ISTIDE, TD_UDVES) VALUES (:TU_ID, :TURECID,  :OFCID,   :OPID,  "
           ":OFCID,   "
           ":CARID, :TIME,     1,     :LITERS,      0,         1,       1,       1,        0) ";
}
