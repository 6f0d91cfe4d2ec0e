#include "app/run/RestoredRecords.h"

#include <cmath>
#include <cstdlib>

#include "app/run/StationComponents.h"

namespace {

// The lookup: the records without an operator of one controller in a span of whole seconds
// that holds the matching window; the exact window is applied to the times read back.
constexpr const char* kLookupSql =
    "SELECT t.TD_TURECID, t.TD_TIME FROM TIDELOG t"
    " WHERE (t.TU_ID = :TU_ID) AND (t.TD_TIME BETWEEN :TIME_FROM AND :TIME_TILL)"
    " AND ((t.OP_OFCID IS NULL) OR (t.OP_ID IS NULL))"
    " ORDER BY t.TD_TURECID";

// Times in the server's units of 1/10000 second.
constexpr double kTicksPerDay = 864000000.0;
// Half the matching window as the server computes it: 1/30000 of a day to eight decimals
// (0.00003333 days, 2.879712 s), at the server's precision.
constexpr long long kWindowTicks = 28797;
// Whole-second bounds that hold the window whatever the truncation of the parameters.
constexpr double kSpanBefore = 3.0 / 86400.0;
constexpr double kSpanAfter = 4.0 / 86400.0;

long long Ticks(double dateTime) {
    return std::llround(dateTime * kTicksPerDay);
}

}  // namespace

TRestoredRecords::TRestoredRecords(TStationComponents& components) {
    FLookup.SetDatabase(&components.Database);
    FLookup.SetTransaction(&components.TranWrite);
    FLookup.SetSelectSQL(kLookupSql);
}

std::optional<std::int32_t> TRestoredRecords::Take(std::int32_t controller, double eventTime) {
    FLookup.Close();
    FLookup.ParamByName("TU_ID").SetAsInteger(controller);
    FLookup.ParamByName("TIME_FROM").SetAsDateTime(eventTime - kSpanBefore);
    FLookup.ParamByName("TIME_TILL").SetAsDateTime(eventTime + kSpanAfter);
    FLookup.Open();
    std::optional<std::int32_t> found;
    for (FLookup.FetchAll(); !FLookup.Eof() && !found; FLookup.Next()) {
        const std::int32_t recordNumber = FLookup.FieldByName("TD_TURECID").AsInteger();
        const long long distance =
            std::llabs(Ticks(FLookup.FieldByName("TD_TIME").AsDateTime()) - Ticks(eventTime));
        if (distance <= kWindowTicks && !FTaken.contains({controller, recordNumber})) found = recordNumber;
    }
    FLookup.Close();
    if (found) FTaken.emplace(controller, *found);
    return found;
}
