#include "tests/platform/datetime/LocaleHelpers.h"

#include <locale.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/system/SystemHelpers.h"

namespace {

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
        TScopedEnvironmentValue locpath("LOCPATH", path_);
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

}  // namespace

std::vector<LocaleCase> SystemLocaleCases() {
    return {LocaleCase{"ru_RU", "05.03.2012 10:15:30", "05.03.2012 15:05:00", ','},
            // a twelve-hour clock ("%r")
            LocaleCase{"en_US", "03/05/2012 10:15:30 AM", "03/05/2012 03:05:00 PM", '.'},
            // unpadded fields ("%-d.%-m.%Y")
            LocaleCase{"cs_CZ", "5.3.2012 10:15:30", "5.3.2012 15:05:00", ','}};
}

std::optional<TFormatSettings> SettingsOfLocale(const std::string& locale) {
    const auto locpath = Locales().Provide(locale);
    if (!locpath) return std::nullopt;
    std::optional<TScopedEnvironmentValue> scopedPath;
    if (!locpath->empty()) scopedPath.emplace("LOCPATH", *locpath);
    TScopedEnvironmentValue scoped("LC_ALL", locale + ".UTF-8");
    return LocaleFormatSettings();
}

TFormatSettings SettingsOfUnknownLocale() {
    TScopedEnvironmentValue scoped("LC_ALL", "xx_NOWHERE.UTF-8");
    return LocaleFormatSettings();
}
