#pragma once

#include <array>
#include <string>

// Regional settings for writing and reading numbers, dates and times. Patterns use the tokens of
// FormatDateTime; "/" and ":" in them stand for DateSeparator and TimeSeparator.
// Month and day names are UTF-8; day names begin with Sunday.
struct TFormatSettings {
    char DateSeparator = '-';
    char TimeSeparator = ':';
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    std::string ShortDateFormat = "yyyy/mm/dd";
    std::string LongDateFormat = "d mmmm yyyy";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
    std::array<std::string, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
    // A two-digit year is read as the year within this many years of the current one (0: this century).
    int TwoDigitYearCenturyWindow = 50;
};

// The system's regional settings, read from the locale of the environment (LC_ALL, LC_TIME,
// LC_NUMERIC, LANG); the C locale and an unknown locale give the defaults of TFormatSettings.
TFormatSettings LocaleFormatSettings();

// The regional settings read once per process; used where no settings are passed. Thread-safe.
const TFormatSettings& DefaultFormatSettings();
