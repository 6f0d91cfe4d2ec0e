/*
 * Answers the locale questions of the tests by asking for a locale by name, so no setting of the
 * process changes.
 */
#include "tests/platform/datetime/LocaleHelpers.h"

#include "platform/datetime/win/NamedLocaleSettings.h"

std::vector<LocaleCase> SystemLocaleCases() {
    return {LocaleCase{"ru-RU", "05.03.2012 10:15:30", "05.03.2012 15:05:00", ','},
            // a twelve-hour clock ("h:mm:ss tt") and unpadded fields ("M/d/yyyy")
            LocaleCase{"en-US", "3/5/2012 10:15:30 AM", "3/5/2012 3:05:00 PM", '.'}};
}

// The result always holds a value, so no case is skipped for a missing locale.
std::optional<TFormatSettings> SettingsOfLocale(const std::string& locale) {
    return detail::LocaleFormatSettingsOf(locale);
}

TFormatSettings SettingsOfUnknownLocale() {
    return detail::LocaleFormatSettingsOf("xx-NOWHERE");
}
