#pragma once

#include <cstdint>

// Days since 30.12.1899 with the time of day as the fraction (local time).
using TDateTime = double;

// A server timestamp: days since 17.11.1858 and the time of day in 1/10000 s.
struct TIBTimestamp {
    int32_t date = 0;
    uint32_t time = 0;
};

// The date-time of a server timestamp (to the millisecond and below).
TDateTime IBTimestampToDateTime(TIBTimestamp stamp);
// The server timestamp of a date-time to the whole second: the date-time is
// first rounded to the millisecond, then the fraction of the second dropped.
TIBTimestamp DateTimeToIBTimestampSeconds(TDateTime value);
