#pragma once

#include "platform/datetime/FormatSettings.h"

// Settings of the kind the log's time stamps use: day.month.year, ":" and "." for milliseconds.
inline TFormatSettings DottedSettings() {
    TFormatSettings settings;
    settings.DateSeparator = '.';
    settings.TimeSeparator = ':';
    settings.DecimalSeparator = '.';
    settings.ShortDateFormat = "dd/mm/yyyy";
    settings.LongTimeFormat = "hh:nn:ss";
    settings.ShortTimeFormat = "h:nn";
    return settings;
}
