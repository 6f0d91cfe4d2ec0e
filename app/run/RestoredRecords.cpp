#include "app/run/RestoredRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/run/StationComponents.h"

namespace {

// The records without an operator of every controller, read once.
constexpr const char* kLookupSql =
    "SELECT t.TU_ID, t.TD_TURECID, t.TD_TIME FROM TIDELOG t"
    " WHERE (t.OP_OFCID IS NULL) OR (t.OP_ID IS NULL)";

// Times in the server's units of 1/10000 second.
constexpr double kTicksPerDay = 864000000.0;
// Half the matching window as the server computes it: 1/30000 of a day to eight decimals
// (0.00003333 days, 2.879712 s), at the server's precision.
constexpr long long kWindowTicks = 28797;

long long Ticks(double dateTime) {
    return std::llround(dateTime * kTicksPerDay);
}

}  // namespace

TRestoredRecords::TRestoredRecords(TStationComponents& components) {
    FLookup.SetDatabase(&components.Database);
    FLookup.SetTransaction(&components.TranWrite);
    FLookup.SetSelectSQL(kLookupSql);
}

void TRestoredRecords::Load() {
    FLookup.Open();
    for (FLookup.FetchAll(); !FLookup.Eof(); FLookup.Next())
        FRecords[FLookup.FieldByName("TU_ID").AsInteger()].push_back(
            {Ticks(FLookup.FieldByName("TD_TIME").AsDateTime()),
             FLookup.FieldByName("TD_TURECID").AsInteger()});
    FLookup.Close();
    for (auto& [controller, records] : FRecords)
        std::sort(records.begin(), records.end(),
                  [](const TRecord& a, const TRecord& b) { return a.Ticks < b.Ticks; });
    FLoaded = true;
}

std::optional<std::int32_t> TRestoredRecords::Take(std::int32_t controller, double eventTime) {
    if (!FLoaded) Load();
    const auto found = FRecords.find(controller);
    if (found == FRecords.end()) return std::nullopt;
    const std::vector<TRecord>& records = found->second;
    const long long event = Ticks(eventTime);
    // Of the free records within the window, the one of the lowest number.
    std::optional<std::int32_t> taken;
    auto record = std::lower_bound(records.begin(), records.end(), event - kWindowTicks,
                                   [](const TRecord& r, long long ticks) { return r.Ticks < ticks; });
    for (; record != records.end() && record->Ticks <= event + kWindowTicks; ++record)
        if ((!taken || record->Number < *taken) && !FTaken.contains({controller, record->Number}))
            taken = record->Number;
    if (taken) FTaken.emplace(controller, *taken);
    return taken;
}
