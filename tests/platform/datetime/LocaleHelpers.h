#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/datetime/FormatSettings.h"

// The system's regional settings as the tests reach them; posix/ and win/ answer.

// A locale the tests check, and what DateTimeToStr gives under it.
struct LocaleCase {
    const char* locale;     // named as the system names it: ru_RU on Linux, ru-RU on Windows
    const char* morning;    // DateTimeToStr of 05.03.2012 10:15:30
    const char* afternoon;  // DateTimeToStr of 05.03.2012 15:05:00
    char decimalSeparator;

    friend void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.locale; }
};

// The locales of this system's tests.
std::vector<LocaleCase> SystemLocaleCases();

// LocaleFormatSettings() as the user of that locale gets it; nullopt when this machine can neither find
// nor make the locale.
std::optional<TFormatSettings> SettingsOfLocale(const std::string& locale);

// LocaleFormatSettings() as a user of a locale that the system does not know gets it.
TFormatSettings SettingsOfUnknownLocale();
