#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/datetime/FormatSettings.h"

namespace {

// The locale name that the environment gives a category, as the C library reads it.
std::string EnvironmentLocaleName(const char* categoryVariable) {
    for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

bool IsPlainCLocale(const std::string& name) {
    return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

struct LocaleDeleter {
    void operator()(locale_t locale) const { freelocale(locale); }
};
using LocaleHandle = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter>;

LocaleHandle OpenLocale(int mask, const std::string& name) {
    if (IsPlainCLocale(name)) return LocaleHandle(nullptr);
    return LocaleHandle(newlocale(mask, name.c_str(), static_cast<locale_t>(nullptr)));
}

// A separator of one byte, or the fallback for an empty or multi-byte one.
char SingleByte(const char* text, char fallback) {
    return text != nullptr && text[0] != '\0' && text[1] == '\0' ? text[0] : fallback;
}

struct ConvertedPattern {
    std::string pattern;
    char separator = 0;
};

// What a field of a C library pattern becomes in our pattern language; a field that stands for a
// whole pattern of its own also fixes the separator.
struct FieldToken {
    char field;
    const char* pattern;
    char separator;
};

constexpr FieldToken kFieldTokens[] = {
    {'d', "dd", 0},         {'e', "d", 0},
    {'m', "mm", 0},         {'y', "yy", 0},
    {'Y', "yyyy", 0},       {'b', "mmm", 0},
    {'h', "mmm", 0},        {'B', "mmmm", 0},
    {'a', "ddd", 0},        {'A', "dddd", 0},
    {'H', "hh", 0},         {'I', "hh", 0},
    {'k', "h", 0},          {'l', "h", 0},
    {'M', "nn", 0},         {'S', "ss", 0},
    {'p', "ampm", 0},       {'P', "ampm", 0},
    {'%', "%", 0},          {'T', "hh:nn:ss", ':'},
    {'R', "hh:nn", ':'},    {'r', "hh:nn:ss ampm", ':'},
    {'D', "mm/dd/yy", '/'}, {'F', "yyyy/mm/dd", '-'},
};

// Appends the token of a field; unpadded ("%-d") turns a two-letter token into one letter ("d").
void AppendField(char field, bool unpadded, ConvertedPattern& result) {
    for (const FieldToken& token : kFieldTokens) {
        if (token.field != field) continue;
        const std::string_view pattern = token.pattern;
        const bool doubled = pattern.size() == 2 && pattern[0] == pattern[1];
        result.pattern += unpadded && doubled ? pattern.substr(1) : pattern;
        if (token.separator != 0) result.separator = token.separator;
        return;
    }
}

// Turns a C library date or time pattern ("%d.%m.%Y") into our pattern language ("dd/mm/yyyy"),
// taking the first one-byte character between two fields as the separator.
ConvertedPattern ConvertPattern(std::string_view source, char separatorToken) {
    ConvertedPattern result;
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c != '%' || i + 1 >= source.size()) {
            const bool separator = result.separator == 0 || c == result.separator;
            if (separator && static_cast<unsigned char>(c) < 0x80 && c != ' ') {
                result.separator = c;
                result.pattern += separatorToken;
            } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                result.pattern += std::string("'") + c + "'";
            } else {
                result.pattern += c;
            }
            continue;
        }
        // GNU flags ("%-d", "%_H") come before the field, the E and O modifiers right before it.
        bool unpadded = false;
        while (i + 2 < source.size() &&
               std::string_view("-_0^#").find(source[i + 1]) != std::string_view::npos)
            unpadded |= source[++i] == '-';
        char field = source[++i];
        if (field == 'E' || field == 'O') field = i + 1 < source.size() ? source[++i] : field;
        AppendField(field, unpadded, result);
    }
    return result;
}

// The long time pattern without its seconds: "hh:nn:ss" gives "hh:nn".
std::string WithoutSeconds(std::string pattern) {
    const auto seconds = pattern.find(":ss");
    if (seconds != std::string::npos) pattern.erase(seconds, 3);
    return pattern;
}

std::string LongDateFor(std::string_view shortDate) {
    for (char c : shortDate) {
        if (c == 'm') return "mmmm d, yyyy";
        if (c == 'y') return "yyyy mmmm d";
        if (c == 'd') return "d mmmm yyyy";
    }
    return "d mmmm yyyy";
}

void ReadTimeSettings(locale_t locale, TFormatSettings& settings) {
    const ConvertedPattern date = ConvertPattern(nl_langinfo_l(D_FMT, locale), '/');
    const ConvertedPattern time = ConvertPattern(nl_langinfo_l(T_FMT, locale), ':');
    if (!date.pattern.empty()) {
        settings.ShortDateFormat = date.pattern;
        settings.LongDateFormat = LongDateFor(date.pattern);
        if (date.separator != 0) settings.DateSeparator = date.separator;
    }
    if (!time.pattern.empty()) {
        settings.LongTimeFormat = time.pattern;
        settings.ShortTimeFormat = WithoutSeconds(time.pattern);
        if (time.separator != 0) settings.TimeSeparator = time.separator;
    }
    if (const char* am = nl_langinfo_l(AM_STR, locale); am != nullptr && *am != '\0')
        settings.TimeAMString = am;
    if (const char* pm = nl_langinfo_l(PM_STR, locale); pm != nullptr && *pm != '\0')
        settings.TimePMString = pm;
    // Names are kept as UTF-8 only; a locale in another code set keeps the defaults.
    if (std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") != 0) return;
    for (int i = 0; i < 12; ++i) {
        settings.ShortMonthNames[i] = nl_langinfo_l(static_cast<nl_item>(ABMON_1 + i), locale);
        settings.LongMonthNames[i] = nl_langinfo_l(static_cast<nl_item>(MON_1 + i), locale);
    }
    for (int i = 0; i < 7; ++i) {
        settings.ShortDayNames[i] = nl_langinfo_l(static_cast<nl_item>(ABDAY_1 + i), locale);
        settings.LongDayNames[i] = nl_langinfo_l(static_cast<nl_item>(DAY_1 + i), locale);
    }
}

void ReadNumericSettings(locale_t locale, TFormatSettings& settings) {
    settings.DecimalSeparator = SingleByte(nl_langinfo_l(RADIXCHAR, locale), settings.DecimalSeparator);
    const char* thousands = nl_langinfo_l(THOUSEP, locale);
    // A separator the code page cannot hold in one byte (a narrow no-break space) becomes a blank.
    settings.ThousandSeparator = thousands == nullptr || *thousands == '\0' ? 0 : SingleByte(thousands, ' ');
}

}  // namespace

TFormatSettings LocaleFormatSettings() {
    TFormatSettings settings;
    if (const auto time = OpenLocale(LC_TIME_MASK, EnvironmentLocaleName("LC_TIME")))
        ReadTimeSettings(time.get(), settings);
    if (const auto numeric = OpenLocale(LC_NUMERIC_MASK, EnvironmentLocaleName("LC_NUMERIC")))
        ReadNumericSettings(numeric.get(), settings);
    return settings;
}
