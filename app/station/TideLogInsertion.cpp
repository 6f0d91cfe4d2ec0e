/*
 * Turns an event into a TIDELOG record, inserts it and logs the outcome. EventRowToRestore copies
 * the current row of the select into a TTideLogRow, and the short InsertTideLogRow hands its
 * fields to the long one, which binds and executes the statement; RestoreEventRow chains the two.
 * The batch insertion shares the litres conversion, the success line and the one-row insert.
 * Nothing here commits: the transaction is left to the caller.
 */
#include "app/station/TideLogInsertion.h"

#include "app/station/RowRefusal.h"
#include "app/station/StationStatements.h"
#include "logger/QLXLogger.h"
#include "platform/datetime/DateTime.h"
#include "platform/db/IBDataSet.h"
#include "platform/format/Format.h"

namespace {

constexpr double TenThousandths = 10000.0;

// A parameter that is NULL for a value of 0 or less (no office, operator or car).
void SetPositiveOrNull(TIBDataSet& dataSet, const char* name, int32_t value) {
    if (value > 0)
        dataSet.ParamByName(name).SetAsInteger(value);
    else
        dataSet.ParamByName(name).Clear();
}

}  // namespace

// For example, 255 tenths (25.5 litres) become 255000. The cast comes before the multiplication,
// so a large int32_t cannot overflow.
TLitres LitresOfTenths(int32_t tenths) {
    // Tenths divided by 10 and counted in ten-thousandths: exact in integers.
    return static_cast<TLitres>(tenths) * 1000;
}

// Divides in long double and narrows to float once, at the end: 255000 gives 25.5.
float LitresAsFloat(TLitres litres) {
    return static_cast<float>(static_cast<long double>(litres) / static_cast<long double>(TenThousandths));
}

std::string TideLogRowDescription(const TTideLogRow& row) {
    return TideLogRowDescription(row.Controller, row.RecordNumber, row.Office, row.OpId, row.CarId, row.Time,
                                 row.Litres, row.OpNumber, row.CarNumber, row.OpShortName, row.CarText);
}

// Keeps the wording of the success line in InsertTideLogRow, so that rows sent in a block and rows
// sent alone read the same in the log.
void LogInsertedRow(TQLXLogger& log, const TTideLogRow& row) {
    log.Log("Запись добавлена: " + TideLogRowDescription(row), lkInfo);
}

std::string TideLogRowDescription(int32_t controller, int32_t recordNumber, int32_t office, int32_t opId,
                                  int32_t carId, TDateTime eventTime, TLitres litres, int32_t opNumber,
                                  int32_t carNumber, const std::string& opShortName,
                                  const std::string& carText) {
    const std::string timeText = DateTimeToStr(eventTime);
    // The arguments are matched by position. Two decimals are shown although the count holds four:
    // 12345 appears as 1.23 litres.
    return Format(
        "TULVO=%d; Запись=%d; OfcID=%d; OpID=%d; CarID=%d; Время=%s; Литры=%.2f; Оператор=%s (№%d); Авто=%s "
        "(№%d)",
        {controller, recordNumber, office, opId, carId, timeText,
         static_cast<double>(litres) / TenThousandths, opShortName, opNumber, carText, carNumber});
}

// The one-row path of the batch insertion ends here too, so a refused row gets its error line in
// one place.
bool InsertTideLogRow(TIBDataSet& dsTideLogW, TQLXLogger& log, int32_t controller, int32_t recordNumber,
                      int32_t office, int32_t opId, int32_t carId, TDateTime eventTime, TLitres litres,
                      int32_t opNumber, int32_t carNumber, const std::string& opShortName,
                      const std::string& carText) {
    // Every insertion prepares the statement anew: setting the text drops the last preparation.
    dsTideLogW.SetSelectSQL(InsertTideLogSql());
    dsTideLogW.ParamByName("TU_ID").SetAsInteger(controller);
    dsTideLogW.ParamByName("TURECID").SetAsInteger(recordNumber);
    SetPositiveOrNull(dsTideLogW, "OFCID", office);
    SetPositiveOrNull(dsTideLogW, "OPID", opId);
    SetPositiveOrNull(dsTideLogW, "CARID", carId);
    dsTideLogW.ParamByName("TIME").SetAsDateTime(eventTime);
    dsTideLogW.ParamByName("LITERS").SetAsFloat(LitresAsFloat(litres));
    // Built before the execution, so that both outcomes log the same text and a failure to format
    // it is not taken for a refusal.
    const std::string description =
        TideLogRowDescription(controller, recordNumber, office, opId, carId, eventTime, litres, opNumber,
                              carNumber, opShortName, carText);
    // Only the execution and its success line are guarded: the server's refusal of one row
    // is logged and the run goes on with the next. A lost connection or a cancel is no refusal:
    // the run ends (RowRefusal.h).
    try {
        dsTideLogW.ExecSQL();
        log.Log("Запись добавлена: " + description, lkInfo);
        return true;
    } catch (const std::exception& failure) {
        // A bare throw passes on the same exception, so the caller still sees its type.
        if (!IsRowRefusal(failure)) throw;
        log.Log("Ошибка при добавлении записи: " + description + "\r\n" + failure.what(), lkError);
        return false;
    }
}

// The record number comes from the caller; the select's TD_TURECID is not read here.
TTideLogRow EventRowToRestore(TIBDataSet& dsRead, int32_t recordNumber) {
    TTideLogRow row;
    row.OpId = dsRead.FieldByName("OP_ID").AsInteger();
    row.CarId = dsRead.FieldByName("CAR_ID").AsInteger();
    row.Time = dsRead.FieldByName("EV_TIME").AsDateTime();
    row.Litres = LitresOfTenths(dsRead.FieldByName("EV_PARAM1").AsInteger());
    row.OpNumber = dsRead.FieldByName("EV_OPNUM").AsInteger();
    row.CarNumber = dsRead.FieldByName("EV_CARNUM").AsInteger();
    row.OpShortName = dsRead.FieldByName("OP_SHORTNAME").AsString();
    row.CarText = dsRead.FieldByName("CAR_NUMBER").AsString();
    // This is the operator's office (op.OFC_ID in the select), which the insert stores for the car
    // as well.
    row.Office = dsRead.FieldByName("OFC_ID").AsInteger();
    row.Controller = dsRead.FieldByName("TU_ID").AsInteger();
    row.RecordNumber = recordNumber;
    return row;
}

bool InsertTideLogRow(TIBDataSet& dsTideLogW, TQLXLogger& log, TTideLogRow& row) {
    const bool taken =
        InsertTideLogRow(dsTideLogW, log, row.Controller, row.RecordNumber, row.Office, row.OpId, row.CarId,
                         row.Time, row.Litres, row.OpNumber, row.CarNumber, row.OpShortName, row.CarText);
    // Reached only when the insertion returns; if it throws, Refused keeps its earlier value.
    row.Refused = !taken;
    return taken;
}

// The row is local, so the caller learns of a refusal only from the result and the log.
bool RestoreEventRow(TIBDataSet& dsRead, TIBDataSet& dsTideLogW, TQLXLogger& log, int32_t recordNumber) {
    TTideLogRow row = EventRowToRestore(dsRead, recordNumber);
    return InsertTideLogRow(dsTideLogW, log, row);
}
