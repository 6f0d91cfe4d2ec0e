#include <gtest/gtest.h>

#include <string>

#include "platform/datetime/DateTime.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"
#include "tests/platform/datetime/LocaleHelpers.h"

// The user's own regional settings come from the system. ctest runs this test once more for a
// Russian user (tests/platform/datetime/CMakeLists.txt): Wine takes the user's locale from the Linux
// locale that it starts in.

namespace {

TEST(LocaleFormatSettings, TheUsersOwnFollowTheUsersLocale) {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    const std::string locale = WideToUtf8(name);
    for (const LocaleCase& c : SystemLocaleCases()) {
        if (locale != c.locale) continue;
        const TFormatSettings settings = LocaleFormatSettings();
        EXPECT_EQ(DateTimeToStr(EncodeDate(2012, 3, 5) + EncodeTime(15, 5, 0, 0), settings), c.afternoon);
        EXPECT_EQ(settings.DecimalSeparator, c.decimalSeparator);
        return;
    }
    GTEST_SKIP() << "no case for the user's locale " << locale;
}

}  // namespace
