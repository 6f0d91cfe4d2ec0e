/*
 * Reads the system clock once, so date and time come from the same instant.
 */
#include <time.h>

#include <algorithm>

#include "platform/datetime/DateTime.h"

TDateTime Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // tm counts years from 1900 and months from 0; a leap second is held at 59.
    return ComposeDateTime(EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                                      static_cast<int>(now.tv_nsec / 1000000)));
}
