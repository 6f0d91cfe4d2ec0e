#pragma once

#include <cstdint>
#include <string>

#include "app/station/TideLogRow.h"
#include "platform/db/IBDateTime.h"

class TIBDataSet;
class TQLXLogger;

// The litres of a volume given in tenths of a litre.
TLitres LitresOfTenths(int32_t tenths);

// The text that describes one restored dispensing in the log, with the
// system's short date, long time (none at midnight) and decimal separator.
std::string TideLogRowDescription(int32_t controller, int32_t recordNumber, int32_t office, int32_t opId,
                                  int32_t carId, TDateTime eventTime, TLitres litres, int32_t opNumber,
                                  int32_t carNumber, const std::string& opShortName,
                                  const std::string& carText);

// The litres as the single-precision value that TD_LITERS receives.
float LitresAsFloat(TLitres litres);

// The description of `row` in the log.
std::string TideLogRowDescription(const TTideLogRow& row);

// Logs the line of a row the server took.
void LogInsertedRow(TQLXLogger& log, const TTideLogRow& row);

// Inserts one TIDELOG row through dsTideLogW in its open transaction and logs
// it. Returns true when the server took the row; a row the server refuses is
// logged as an error and gives false. Failures before the execution (a
// statement or parameter the server does not know) throw, and so does an
// execution that ends the run rather than refusing the row: a lost connection
// or a cancel (IsRowRefusal, RowRefusal.h).
bool InsertTideLogRow(TIBDataSet& dsTideLogW, TQLXLogger& log, int32_t controller, int32_t recordNumber,
                      int32_t office, int32_t opId, int32_t carId, TDateTime eventTime, TLitres litres,
                      int32_t opNumber, int32_t carNumber, const std::string& opShortName,
                      const std::string& carText);

// Restores the dispensing of the current row of dsRead (an open result of
// the select) as record `recordNumber` of its controller: reads the row and
// calls InsertTideLogRow. Throws when a field is missing from the result.
bool RestoreEventRow(TIBDataSet& dsRead, TIBDataSet& dsTideLogW, TQLXLogger& log, int32_t recordNumber);

// The record to restore for the current row of dsRead as record `recordNumber` of its
// controller, not yet inserted. Throws when a field is missing from the result.
TTideLogRow EventRowToRestore(TIBDataSet& dsRead, int32_t recordNumber);

// Inserts `row` as InsertTideLogRow does and marks it refused when the server refuses it.
// Returns true when the server took it.
bool InsertTideLogRow(TIBDataSet& dsTideLogW, TQLXLogger& log, TTideLogRow& row);
