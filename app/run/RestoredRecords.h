#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/db/IBDataSet.h"

class TStationComponents;

// Dispensing records without an operator, which the select can never match to an event: the
// records restored for events whose operator number resolves to no operator. An event of that
// kind takes such a record of its controller within the matching window as its own, so that a
// later run does not restore it again. Each record serves one event only; so does each record
// this run inserts. The records are read once, at the first lookup, in the run's transaction:
// the records this run inserts are taken already, so they need not be read.
class TRestoredRecords {
public:
    // Reads through the components' database and transaction.
    explicit TRestoredRecords(TStationComponents& components);

    // True when an event with this operator and office would be restored without an operator.
    static bool HasNoOperator(std::int32_t operatorId, std::int32_t officeId) {
        return operatorId <= 0 || officeId <= 0;
    }

    // The record number of a free record without an operator of `controller` within the window
    // around `eventTime`, which is then taken; nothing when there is none. Throws EIBError.
    std::optional<std::int32_t> Take(std::int32_t controller, double eventTime);

    // Marks a record this run inserted as taken.
    void Inserted(std::int32_t controller, std::int32_t recordNumber) {
        FTaken.emplace(controller, recordNumber);
    }

private:
    // A record without an operator: its time in the server's units of 1/10000 s, its number.
    struct TRecord {
        long long Ticks;
        std::int32_t Number;
    };

    void Load();

    TIBDataSet FLookup;
    bool FLoaded = false;
    // Each controller's records, by time.
    std::map<std::int32_t, std::vector<TRecord>> FRecords;
    std::set<std::pair<std::int32_t, std::int32_t>> FTaken;
};
