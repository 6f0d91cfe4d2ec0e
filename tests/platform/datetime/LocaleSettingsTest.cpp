#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/datetime/DateTime.h"

namespace {

// Sets LC_ALL for the life of the object and restores what was there.
class ScopedLcAll {
public:
    explicit ScopedLcAll(const char* value) {
        if (const char* old = getenv("LC_ALL")) old_ = old;
        setenv("LC_ALL", value, 1);
    }
    ~ScopedLcAll() { old_ ? setenv("LC_ALL", old_->c_str(), 1) : unsetenv("LC_ALL"); }

private:
    std::optional<std::string> old_;
};

bool LocaleInstalled(const char* name) {
    locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (locale != nullptr) freelocale(locale);
    return locale != nullptr;
}

TEST(LocaleFormatSettings, CLocaleGivesUnambiguousDefaults) {
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        ScopedLcAll scoped(name);
        const TFormatSettings settings = LocaleFormatSettings();
        EXPECT_EQ(FormatDateTime("ddddd tt", EncodeDate(2012, 3, 5) + EncodeTime(10, 15, 30, 0), settings),
                  "2012-03-05 10:15:30")
            << name;
        EXPECT_EQ(settings.DecimalSeparator, '.') << name;
    }
}

TEST(LocaleFormatSettings, UnknownLocaleFallsBackToTheDefaults) {
    ScopedLcAll scoped("xx_NOWHERE.UTF-8");
    const TFormatSettings settings = LocaleFormatSettings();
    EXPECT_EQ(settings.ShortDateFormat, TFormatSettings().ShortDateFormat);
    EXPECT_EQ(settings.DecimalSeparator, '.');
}

TEST(LocaleFormatSettings, RussianLocaleGivesDottedDatesAndDecimalComma) {
    if (!LocaleInstalled("ru_RU.UTF-8")) GTEST_SKIP() << "locale ru_RU.UTF-8 is not installed";
    ScopedLcAll scoped("ru_RU.UTF-8");
    const TFormatSettings settings = LocaleFormatSettings();
    EXPECT_EQ(DateTimeToStr(EncodeDate(2012, 3, 5) + EncodeTime(10, 15, 30, 0), settings),
              "05.03.2012 10:15:30");
    EXPECT_EQ(settings.DecimalSeparator, ',');
    EXPECT_EQ(settings.LongMonthNames[2].empty(), false);
}

}  // namespace
