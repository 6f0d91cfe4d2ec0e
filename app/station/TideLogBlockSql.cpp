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

// A variable of the block in a statement of its body. Written ':"NAME"', so that the data set does
// not take it for a parameter ":NAME" of its own.
std::string Var(const char* field, const std::string& slot) {
    return std::string(":\"") + field + slot + "\"";
}

// One slot's insert, with the constant columns of the one-row insert.
std::string SlotInsert(int slot) {
    const std::string n = std::to_string(slot);
    return "IF (U" + n +
           " = 1 AND REFUSED < 0) THEN BEGIN\n"
           "INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, CAR_OFCID, CAR_ID, TD_TIME, GSM_ID, "
           "TD_LITERS, TD_TEHTIDE, TRK_NUM, TC_NUM, TD_ISTIDE, TD_UDVES) VALUES (" +
           Var("TU", n) + ", " + Var("REC", n) + ", " + Var("OFC", n) + ", " + Var("OP", n) + ", " +
           Var("OFC", n) + ", " + Var("CAR", n) + ", " + Var("TM", n) + ", 1, " + Var("LT", n) +
           ", 0, 1, 1, 1, 0);\n"
           "WHEN ANY DO REFUSED = " +
           n + ";\nEND\n";
}

}  // namespace

std::string TideLogBlockSql(int slots) {
    std::string params;
    std::string body;
    for (int slot = 0; slot < slots; ++slot) {
        params += (slot == 0 ? "" : ",\n") + SlotParams(slot);
        body += SlotInsert(slot);
    }
    // The server answers a block's output parameters as a row, which SUSPEND gives; the
    // execution reads that one row, after the inserts have all run.
    return "EXECUTE BLOCK (\n" + params + ")\nRETURNS (REFUSED INTEGER) AS\nBEGIN\nREFUSED = -1;\n" + body +
           "SUSPEND;\nEND";
}

std::string TideLogSlotParam(const char* field, int slot) {
    return field + std::to_string(slot);
}
