/*
 * Checks that locales without regional habits give a year-first date, a 24-hour time and a decimal
 * point.
 */
#include <gtest/gtest.h>

#include "platform/datetime/DateTime.h"
#include "tests/support/system/SystemHelpers.h"

namespace {

TEST(LocaleFormatSettings, CLocaleGivesUnambiguousDefaults) {
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        // In force for one round only, and set before LocaleFormatSettings reads it.
        TScopedEnvironmentValue scoped("LC_ALL", name);
        const TFormatSettings settings = LocaleFormatSettings();
        EXPECT_EQ(FormatDateTime("ddddd tt", EncodeDate(2012, 3, 5) + EncodeTime(10, 15, 30, 0), settings),
                  "2012-03-05 10:15:30")
            << name;
        EXPECT_EQ(settings.DecimalSeparator, '.') << name;
    }
}

}  // namespace
