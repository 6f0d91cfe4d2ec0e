#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "platform/datetime/FormatSettings.h"
#include "platform/datetime/win/NamedLocaleSettings.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

// One value of a locale; empty when the system has none. A null name is the user's own locale.
std::string LocaleText(const wchar_t* locale, LCTYPE type) {
    wchar_t buffer[256];
    const int length = GetLocaleInfoEx(locale, type, buffer, static_cast<int>(std::size(buffer)));
    return length > 1 ? WideToUtf8(std::wstring_view(buffer, static_cast<size_t>(length - 1)))
                      : std::string();
}

// A separator of one byte, or the fallback for an empty or multi-byte one.
char SingleByte(const std::string& text, char fallback) {
    return text.size() == 1 ? text[0] : fallback;
}

struct ConvertedPattern {
    std::string pattern;
    char separator = 0;
};

// What a run of one letter of a Windows picture ("dd", "MMMM", "H") becomes in our pattern language;
// an unknown letter (the era "g") gives nothing.
std::string FieldToken(char letter, size_t count) {
    const auto clamp = [&](size_t most) { return std::min(count, most); };
    switch (letter) {
        case 'd':
            return std::string(clamp(4), 'd');
        case 'M':
            return std::string(clamp(4), 'm');
        case 'y':
            return count <= 2 ? "yy" : "yyyy";
        case 'h':
        case 'H':
            return std::string(clamp(2), 'h');
        case 'm':
            return std::string(clamp(2), 'n');
        case 's':
            return std::string(clamp(2), 's');
        case 't':
            return "ampm";
        default:
            return {};
    }
}

// Turns a Windows date or time picture ("dd.MM.yyyy", "H:mm:ss") into our pattern language
// ("dd/mm/yyyy", "h:nn:ss"). With a separator token, the first one-byte character between two fields
// becomes that token and fixes the separator; otherwise every literal is kept as text.
ConvertedPattern ConvertPicture(std::string_view picture, std::optional<char> separatorToken) {
    ConvertedPattern result;
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            // Quoted text, copied as it stands; "''" is one quote.
            size_t end = picture.find('\'', i + 1);
            if (end == std::string_view::npos) end = picture.size();
            const std::string_view text = picture.substr(i + 1, end - i - 1);
            result.pattern += text.empty() ? std::string("\"'\"") : "\"" + std::string(text) + "\"";
            i = end + 1;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            size_t run = i;
            while (run < picture.size() && picture[run] == c) ++run;
            result.pattern += FieldToken(c, run - i);
            i = run;
        } else {
            const bool separator = separatorToken && static_cast<unsigned char>(c) < 0x80 && c != ' ' &&
                                   (result.separator == 0 || c == result.separator);
            if (separator) {
                result.separator = c;
                result.pattern += *separatorToken;
            } else if (c == '/' || c == ':' || c == '"') {
                result.pattern += "'" + std::string(1, c) + "'";  // a literal that our tokens would take
            } else {
                result.pattern += c;
            }
            ++i;
        }
    }
    return result;
}

void ReadDateTimeSettings(const wchar_t* locale, TFormatSettings& settings) {
    const ConvertedPattern shortDate = ConvertPicture(LocaleText(locale, LOCALE_SSHORTDATE), '/');
    const ConvertedPattern longDate = ConvertPicture(LocaleText(locale, LOCALE_SLONGDATE), std::nullopt);
    const ConvertedPattern longTime = ConvertPicture(LocaleText(locale, LOCALE_STIMEFORMAT), ':');
    const ConvertedPattern shortTime = ConvertPicture(LocaleText(locale, LOCALE_SSHORTTIME), ':');
    if (!shortDate.pattern.empty()) {
        settings.ShortDateFormat = shortDate.pattern;
        if (shortDate.separator != 0) settings.DateSeparator = shortDate.separator;
    }
    if (!longDate.pattern.empty()) settings.LongDateFormat = longDate.pattern;
    if (!longTime.pattern.empty()) {
        settings.LongTimeFormat = longTime.pattern;
        if (longTime.separator != 0) settings.TimeSeparator = longTime.separator;
    }
    if (!shortTime.pattern.empty()) settings.ShortTimeFormat = shortTime.pattern;
    if (std::string am = LocaleText(locale, LOCALE_S1159); !am.empty()) settings.TimeAMString = am;
    if (std::string pm = LocaleText(locale, LOCALE_S2359); !pm.empty()) settings.TimePMString = pm;
}

void ReadNames(const wchar_t* locale, TFormatSettings& settings) {
    for (int i = 0; i < 12; ++i) {
        settings.ShortMonthNames[i] = LocaleText(locale, LOCALE_SABBREVMONTHNAME1 + i);
        settings.LongMonthNames[i] = LocaleText(locale, LOCALE_SMONTHNAME1 + i);
    }
    // The system counts the days from Monday, our names from Sunday.
    for (int i = 0; i < 7; ++i) {
        const int day = (i + 6) % 7;
        settings.ShortDayNames[i] = LocaleText(locale, LOCALE_SABBREVDAYNAME1 + day);
        settings.LongDayNames[i] = LocaleText(locale, LOCALE_SDAYNAME1 + day);
    }
}

void ReadNumericSettings(const wchar_t* locale, TFormatSettings& settings) {
    settings.DecimalSeparator = SingleByte(LocaleText(locale, LOCALE_SDECIMAL), settings.DecimalSeparator);
    const std::string thousands = LocaleText(locale, LOCALE_STHOUSAND);
    // A separator the code page cannot hold in one byte (a no-break space) becomes a blank.
    settings.ThousandSeparator = thousands.empty() ? 0 : SingleByte(thousands, ' ');
}

TFormatSettings SettingsOf(const wchar_t* locale) {
    TFormatSettings settings;
    ReadDateTimeSettings(locale, settings);
    ReadNames(locale, settings);
    ReadNumericSettings(locale, settings);
    return settings;
}

}  // namespace

TFormatSettings LocaleFormatSettings() {
    return SettingsOf(LOCALE_NAME_USER_DEFAULT);
}

namespace detail {

TFormatSettings LocaleFormatSettingsOf(std::string_view localeName) {
    const std::wstring name = Utf8ToWide(localeName);
    if (!IsValidLocaleName(name.c_str())) return TFormatSettings();
    return SettingsOf(name.c_str());
}

}  // namespace detail
