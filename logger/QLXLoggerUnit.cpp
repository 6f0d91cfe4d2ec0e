#include "logger/QLXLogger.h"
#include "logger/detail/ErrorsWriterFile.h"
#include "platform/sysutils/System.h"

std::int32_t LogOpenTimeout = 200;
std::int32_t LogMutexTimeout = 5000;
std::int32_t LogAgeCheckInterval = 60;
bool LogUseLocaleFormat = false;
bool LogMutexRequired = false;
bool LogUseMutexDefault = true;

std::array<std::string, 8> LogKindTags;
TFormatSettings LogFormatSettings;
std::unique_ptr<TQLXLogger> ErrorsWriter;

namespace {

void FillKindTags() {
    LogKindTags = {"", " [инф]", " [ошиб]", " [сбой]", " [вним]", " [событ]", " [отлад]", " [другое]"};
}

// Time stamps such as 05.03.2012 10:15:30.250, whatever the system's regional settings.
void FillFormatSettings() {
    LogFormatSettings = LocaleFormatSettings();
    LogFormatSettings.LongDateFormat = "dd/mm/yyyy";
    LogFormatSettings.ShortDateFormat = "dd/mm/yyyy";
    LogFormatSettings.LongTimeFormat = "hh:nn:ss.zzz";
    LogFormatSettings.ShortTimeFormat = "hh:nn:ss.zzz";
    LogFormatSettings.DateSeparator = '.';
    LogFormatSettings.TimeSeparator = ':';
    LogFormatSettings.DecimalSeparator = '.';
}

}  // namespace

void QLXLoggerUnitInitialize() {
    FillKindTags();
    // The temporary folder is shared by every user: a file there that someone else may have made
    // or may write is never used (with no usable name the reports go nowhere).
    auto writer = std::make_unique<TQLXLogger>(detail::ErrorsWriterFileName(TempFolder()));
    writer->FTrimInPlace = true;
    writer->FIsErrorsWriter = true;
    writer->FPrivateFile = true;
    ErrorsWriter = std::move(writer);
    FillFormatSettings();
}

// The tables stay filled: a logger that outlives the unit writes its lines as before.
void QLXLoggerUnitFinalize() {
    ErrorsWriter.reset();
}
