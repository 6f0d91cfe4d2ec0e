#pragma once

#include <string_view>

#include "platform/datetime/FormatSettings.h"

namespace detail {

// The regional settings of a locale named as Windows names them ("ru-RU"); the defaults of
// TFormatSettings for a name the system does not know. LocaleFormatSettings() reads the user's own.
TFormatSettings LocaleFormatSettingsOf(std::string_view localeName);

}  // namespace detail
