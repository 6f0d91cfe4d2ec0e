#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "platform/datetime/FormatSettings.h"

// Regional settings of the kinds that systems use, chosen by the input: the order of day, month
// and year, the separators and the AM/PM strings. Separators are never blanks or digits, which no
// system uses and which would make a date and a time run into each other.
inline TFormatSettings RandomDateTimeSettings(FuzzedDataProvider& data) {
    TFormatSettings settings;
    settings.DateSeparator = data.PickValueInArray({'.', '-', '/'});
    settings.TimeSeparator = data.PickValueInArray({':', '.'});
    settings.DecimalSeparator = data.PickValueInArray({'.', ','});
    settings.ShortDateFormat = data.PickValueInArray({"dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd", "d/m/yy"});
    settings.LongTimeFormat = data.PickValueInArray({"hh:nn:ss", "h:nn:ss am/pm"});
    switch (data.ConsumeIntegralInRange(0, 2)) {
        case 0:
            break;  // AM and PM
        case 1:
            settings.TimeAMString = "";
            settings.TimePMString = "";
            break;
        default:
            settings.TimeAMString = "дп";
            settings.TimePMString = "пп";
            break;
    }
    settings.TwoDigitYearCenturyWindow = data.PickValueInArray({0, 30, 50, 99});
    return settings;
}

// The date part of a pattern in the settings' order of day, month and year, with full numbers.
inline std::string NumericDatePattern(const TFormatSettings& settings) {
    for (char c : settings.ShortDateFormat) {
        if (c == 'm') return "mm/dd/yyyy";
        if (c == 'y') return "yyyy/mm/dd";
        if (c == 'd') break;
    }
    return "dd/mm/yyyy";
}
