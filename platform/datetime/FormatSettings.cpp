/*
 * Builds the default settings on first use; later calls share that object.
 */
#include "platform/datetime/FormatSettings.h"

const TFormatSettings& DefaultFormatSettings() {
    static const TFormatSettings settings = LocaleFormatSettings();
    return settings;
}
