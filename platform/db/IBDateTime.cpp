#include "platform/db/IBDateTime.h"

#include <cmath>

namespace {

// The server's day 0 (17.11.1858) counted from 30.12.1899.
constexpr int32_t ServerDayOfDateTimeZero = 15018;
constexpr int64_t MillisecondsPerDay = 86400000;
constexpr uint32_t ServerTicksPerSecond = 10000;
constexpr double ServerTicksPerDay = 864000000.0;

}  // namespace

// A date-time before 30.12.1899 keeps the time of day as a positive fraction
// below its negative day number (-1.25 is 29.12.1899 06:00).
TDateTime IBTimestampToDateTime(TIBTimestamp stamp) {
    double day = static_cast<double>(stamp.date - ServerDayOfDateTimeZero);
    double fraction = stamp.time / ServerTicksPerDay;
    return day >= 0 ? day + fraction : day - fraction;
}

TIBTimestamp DateTimeToIBTimestampSeconds(TDateTime value) {
    double day = std::trunc(value);
    auto milliseconds = static_cast<int64_t>(std::llround(std::fabs(value - day) * MillisecondsPerDay));
    auto dayNumber = static_cast<int64_t>(day);
    if (milliseconds >= MillisecondsPerDay) {
        milliseconds -= MillisecondsPerDay;
        ++dayNumber;
    }
    TIBTimestamp stamp;
    stamp.date = static_cast<int32_t>(dayNumber + ServerDayOfDateTimeZero);
    stamp.time = static_cast<uint32_t>(milliseconds / 1000) * ServerTicksPerSecond;
    return stamp;
}
