#include "app/station/TideLogBlockSql.h"

namespace {

// One slot's input parameters, each a ":NAME" of the data set.
std::string SlotParams(int slot) {
    const std::string n = std::to_string(slot);
    return "U" + n + " SMALLINT = :U" + n + ", TU" + n + " TYPE OF COLUMN TIDELOG.TU_ID = :TU" + n + ", REC" +
           n + " TYPE OF COLUMN TIDELOG.TD_TURECID = :REC" + n + ", OFC" + n +
           " TYPE OF COLUMN TIDELOG.OP_OFCID = :OFC" + n + ", OP" + n +
           " TYPE OF COLUMN TIDELOG.OP_ID = :OP" + n + ", CAR" + n + " TYPE OF COLUMN TIDELOG.CAR_ID = :CAR" +
           n + ", TM" + n + " TYPE OF COLUMN TIDELOG.TD_TIME = :TM" + n + ", LT" + n +
           " TYPE OF COLUMN TIDELOG.TD_LITERS = :LT" + n;
}

// One slot's insert, with the constant columns of the one-row insert. The block's variables
// stand without a colon, which would make them parameters of the data set.
std::string SlotInsert(int slot) {
    const std::string n = std::to_string(slot);
    return "IF (U" + n +
           " = 1) THEN BEGIN\n"
           "INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, CAR_OFCID, CAR_ID, TD_TIME, GSM_ID, "
           "TD_LITERS, TD_TEHTIDE, TRK_NUM, TC_NUM, TD_ISTIDE, TD_UDVES) VALUES (TU" +
           n + ", REC" + n + ", OFC" + n + ", OP" + n + ", OFC" + n + ", CAR" + n + ", TM" + n + ", 1, LT" +
           n +
           ", 0, 1, 1, 1, 0);\n"
           "WHEN ANY DO BEGIN REFUSED = " +
           n + "; EXIT; END\nEND\n";
}

}  // namespace

std::string TideLogBlockSql(int slots) {
    std::string params;
    std::string body;
    for (int slot = 0; slot < slots; ++slot) {
        params += (slot == 0 ? "" : ",\n") + SlotParams(slot);
        body += SlotInsert(slot);
    }
    return "EXECUTE BLOCK (\n" + params + ")\nRETURNS (REFUSED INTEGER) AS\nBEGIN\nREFUSED = -1;\n" + body +
           "END";
}

std::string TideLogSlotParam(const char* field, int slot) {
    return field + std::to_string(slot);
}
