#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/datetime/DateTime.h"

namespace {

// Sets an environment variable for the life of the object and restores what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

bool LocaleUsable(const std::string& name) {
    locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (locale != nullptr) freelocale(locale);
    return locale != nullptr;
}

// A folder for locales compiled by the tests, removed when the tests end.
class CompiledLocales {
public:
    CompiledLocales() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/locales_XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~CompiledLocales() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }

    // The LOCPATH under which `source`.UTF-8 can be had ("" when it is installed); nullopt when
    // it is neither installed nor can be compiled from the system's locale sources.
    std::optional<std::string> Provide(const std::string& source) const {
        const std::string name = source + ".UTF-8";
        if (LocaleUsable(name)) return std::string();
        if (path_.empty()) return std::nullopt;
        // localedef exits non-zero on mere warnings: whether the locale loads decides.
        const std::string command =
            "localedef -i " + source + " -f UTF-8 " + path_ + "/" + name + " 2>/dev/null";
        [[maybe_unused]] const int status = std::system(command.c_str());
        ScopedEnv locpath("LOCPATH", path_);
        if (!LocaleUsable(name)) return std::nullopt;
        return path_;
    }

private:
    std::string path_;
};

const CompiledLocales& Locales() {
    static const CompiledLocales locales;
    return locales;
}

TEST(LocaleFormatSettings, CLocaleGivesUnambiguousDefaults) {
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        ScopedEnv scoped("LC_ALL", name);
        const TFormatSettings settings = LocaleFormatSettings();
        EXPECT_EQ(FormatDateTime("ddddd tt", EncodeDate(2012, 3, 5) + EncodeTime(10, 15, 30, 0), settings),
                  "2012-03-05 10:15:30")
            << name;
        EXPECT_EQ(settings.DecimalSeparator, '.') << name;
    }
}

TEST(LocaleFormatSettings, UnknownLocaleFallsBackToTheDefaults) {
    ScopedEnv scoped("LC_ALL", "xx_NOWHERE.UTF-8");
    const TFormatSettings settings = LocaleFormatSettings();
    EXPECT_EQ(settings.ShortDateFormat, TFormatSettings().ShortDateFormat);
    EXPECT_EQ(settings.DecimalSeparator, '.');
}

struct LocaleCase {
    const char* source;     // locale source, taken in UTF-8
    const char* morning;    // DateTimeToStr of 05.03.2012 10:15:30
    const char* afternoon;  // DateTimeToStr of 05.03.2012 15:05:00
    char decimalSeparator;

    friend void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.source; }
};

class RegionalSettings : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(RegionalSettings, FollowTheLocalesDateAndTimePatterns) {
    const LocaleCase& c = GetParam();
    const auto locpath = Locales().Provide(c.source);
    if (!locpath) GTEST_SKIP() << c.source << " is neither installed nor can be compiled";
    std::optional<ScopedEnv> scopedPath;
    if (!locpath->empty()) scopedPath.emplace("LOCPATH", *locpath);
    ScopedEnv scoped("LC_ALL", std::string(c.source) + ".UTF-8");
    const TFormatSettings settings = LocaleFormatSettings();
    const TDateTime day = EncodeDate(2012, 3, 5);
    EXPECT_EQ(DateTimeToStr(day + EncodeTime(10, 15, 30, 0), settings), c.morning);
    EXPECT_EQ(DateTimeToStr(day + EncodeTime(15, 5, 0, 0), settings), c.afternoon);
    EXPECT_EQ(settings.DecimalSeparator, c.decimalSeparator);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, RegionalSettings,
    ::testing::Values(LocaleCase{"ru_RU", "05.03.2012 10:15:30", "05.03.2012 15:05:00", ','},
                      // a twelve-hour clock ("%r")
                      LocaleCase{"en_US", "03/05/2012 10:15:30 AM", "03/05/2012 03:05:00 PM", '.'},
                      // unpadded fields ("%-d.%-m.%Y")
                      LocaleCase{"cs_CZ", "5.3.2012 10:15:30", "5.3.2012 15:05:00", ','}),
    [](const auto& info) { return std::string(info.param.source); });

}  // namespace
