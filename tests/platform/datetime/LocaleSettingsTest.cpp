/*
 * Checks that LocaleFormatSettings follows a locale's own patterns and falls back to the defaults
 * for an unknown one. The locales, their expected texts and the way to switch to them come from
 * LocaleHelpers, so the same tests run on each system.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/datetime/DateTime.h"
#include "tests/platform/datetime/LocaleHelpers.h"

namespace {

TEST(LocaleFormatSettings, UnknownLocaleFallsBackToTheDefaults) {
    const TFormatSettings settings = SettingsOfUnknownLocale();
    EXPECT_EQ(settings.ShortDateFormat, TFormatSettings().ShortDateFormat);
    EXPECT_EQ(settings.DecimalSeparator, '.');
}

class RegionalSettings : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(RegionalSettings, FollowTheLocalesDateAndTimePatterns) {
    const LocaleCase& c = GetParam();
    const auto settings = SettingsOfLocale(c.locale);
    // A machine without the locale skips the case, since it says nothing about the code.
    if (!settings) GTEST_SKIP() << c.locale << " is neither installed nor can be compiled";
    const TDateTime day = EncodeDate(2012, 3, 5);
    EXPECT_EQ(DateTimeToStr(day + EncodeTime(10, 15, 30, 0), *settings), c.morning);
    EXPECT_EQ(DateTimeToStr(day + EncodeTime(15, 5, 0, 0), *settings), c.afternoon);
    EXPECT_EQ(settings->DecimalSeparator, c.decimalSeparator);
}

INSTANTIATE_TEST_SUITE_P(Locales, RegionalSettings, ::testing::ValuesIn(SystemLocaleCases()),
                         [](const auto& info) {
                             std::string name = info.param.locale;
                             // Test names may hold only letters, digits and underscores, so ru-RU
                             // becomes ru_RU.
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
