// Reading date-time text (TryStrToDateTime, StrToDateTime) on random text under random regional
// settings. Invariants:
//  1. TryStrToDateTime never throws; StrToDateTime throws EConvertError with its documented message
//     exactly when TryStrToDateTime says false, and otherwise gives the same value.
//  2. Blanks around the text change nothing: the same answer and the same value.
//  3. An accepted value lies in years 1..9999 and splits into date and time without error; written
//     back with a full numeric pattern in the settings' order, it reads back as the same value.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "DateTimeFuzzSettings.h"
#include "FuzzCheck.h"
#include "platform/datetime/DateTime.h"
#include "platform/sysutils/Exception.h"

namespace {

// Invariant 1; returns whether the text was accepted.
bool CheckBothForms(const std::string& text, const TFormatSettings& settings, TDateTime& value) {
    const bool accepted = TryStrToDateTime(text, value, settings);
    try {
        const TDateTime thrown = StrToDateTime(text, settings);
        FUZZ_CHECK(accepted && thrown == value);
    } catch (const EConvertError& failure) {
        FUZZ_CHECK(!accepted);
        FUZZ_CHECK(failure.Message() == "'" + text + "' is not a valid date and time");
    }
    return accepted;
}

// Invariant 3.
void CheckWrittenBack(TDateTime value, const TFormatSettings& settings) {
    FUZZ_CHECK(value >= EncodeDate(1, 1, 1) - 1 && value <= EncodeDate(9999, 12, 31) + 1);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    const std::string pattern =
        NumericDatePattern(settings) + " hh:nn:ss" + settings.DecimalSeparator + "zzz";
    const std::string written = FormatDateTime(pattern, value, settings);
    TDateTime reread = 0;
    FUZZ_CHECK(TryStrToDateTime(written, reread, settings));
    FUZZ_CHECK(reread == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const TFormatSettings settings = RandomDateTimeSettings(data);
    const std::string text = data.ConsumeRemainingBytesAsString();

    TDateTime value = 0;
    const bool accepted = CheckBothForms(text, settings, value);
    TDateTime padded = 0;
    FUZZ_CHECK(TryStrToDateTime("  " + text + " ", padded, settings) == accepted);
    if (!accepted) return 0;
    FUZZ_CHECK(padded == value);
    CheckWrittenBack(value, settings);
    return 0;
}
