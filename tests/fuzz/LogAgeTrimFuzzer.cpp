// Age trimming (the age scan and the head trim under it) over logs of arbitrary content holding
// time stamps of any age, when one line is logged. Besides never crashing or hanging:
//  1. The write succeeds, and the log (or, rotated, its number 000) ends with that whole line.
//  2. The log never grows by more than that line: what remains is the end of the old content
//     followed by the line, and a cut in place falls at the start of a line (right after an LF,
//     or where the line just written starts).
//  3. A log none of whose lines begins with a stamp at least FKeepDays old is neither cut nor
//     rotated.
//  4. With trimming in place off, the log either stays as it is or moves whole to number 000.
//
// Input: settings of the logger, then a template of the old content that is repeated to the
// chosen size. In the template, byte 1 followed by a byte k stands for a stamp k/32 of FKeepDays
// old; byte 2 followed by k for one that old at the start of the log and younger towards its end.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "LogFuzzSupport.h"
#include "logger/detail/LogRotation.h"
#include "platform/datetime/DateTime.h"

namespace {

// The scan reads the log in blocks of this size and leaves logs no larger alone.
constexpr std::size_t kScanBlock = 32768;
// Stamps this close to the age limit may fall on either side of it while the scan runs.
constexpr double kMarginDays = 5.0 / SecsPerDay;

struct Settings {
    double keepDays;
    std::string timeFormat;
    bool trimInPlace;
    bool showMarker;
    bool showKindTag;
};

std::string Stamp(const Settings& settings, double ageDays) {
    return FormatDateTime(settings.timeFormat, Now() - ageDays, LogFormatSettings);
}

// The stamps of one input, each made once: an input may hold thousands of them.
class StampMaker {
public:
    explicit StampMaker(const Settings& settings) : settings_(settings) {}

    // A stamp `share`/32 of FKeepDays old, scaled by `scale`/64.
    const std::string& Get(unsigned char share, int scale) {
        std::string& stamp = made_[share * 65 + scale];
        if (stamp.empty()) stamp = Stamp(settings_, settings_.keepDays * share / 32 * scale / 64);
        return stamp;
    }

private:
    const Settings& settings_;
    std::map<int, std::string> made_;
};

std::string OldContent(const Settings& settings, const std::string& pattern, std::size_t size) {
    const std::string source = pattern.empty() ? std::string("\n") : pattern;
    StampMaker stamps(settings);
    std::string content;
    content.reserve(size + 64);
    while (content.size() < size) {
        for (std::size_t i = 0; i < source.size() && content.size() < size; ++i) {
            const char c = source[i];
            if ((c != '\1' && c != '\2') || i + 1 == source.size()) {
                content += c;
                continue;
            }
            const auto share = static_cast<unsigned char>(source[++i]);
            // Byte 2: stamps get younger towards the end of the log, in 64 steps.
            const int scale = c == '\1' ? 64 : static_cast<int>(64 - content.size() * 64 / size);
            content += stamps.Get(share, scale);
        }
    }
    content.resize(size);
    return content;
}

// Whether some line of the text begins, after an optional marker, with a stamp that the age
// limit may count as old.
bool MayHoldOldLine(const std::string& text, const Settings& settings) {
    const std::size_t length = Stamp(settings, 0).size();
    const auto old = [&](std::size_t start) {
        TDateTime stamp = 0;
        if (start + length > text.size() ||
            !TryStrToDateTime(std::string_view(text).substr(start, length), stamp, LogFormatSettings))
            return false;
        // A stamp of a time of day alone stands for that time today.
        if (std::trunc(stamp) == 0) stamp += std::trunc(Now());
        return stamp + settings.keepDays <= Now() + kMarginDays;
    };
    for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) {
        if (old(i + 1) || old(i + 3)) return true;
    }
    return false;
}

Settings RandomSettings(FuzzedDataProvider& data) {
    Settings settings;
    settings.keepDays = data.PickValueInArray({0.25, 1.0, 7.0, 30.0});
    settings.timeFormat =
        data.PickValueInArray({"dd/mm/yyyy hh:nn:ss.zzz", "hh:nn:ss", "dd/mm/yyyy", "yyyy-mm-dd hh:nn", ""});
    settings.trimInPlace = data.ConsumeIntegralInRange(0, 3) != 0;
    settings.showMarker = data.ConsumeBool();
    settings.showKindTag = data.ConsumeBool();
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    logfuzz::StartLoggerUnit();
    FuzzedDataProvider data(bytes, size);
    const Settings settings = RandomSettings(data);
    const std::size_t logSize = kScanBlock + 1 + data.ConsumeIntegralInRange<std::size_t>(0, 2 * kScanBlock);
    const std::string message = "fuzz " + data.ConsumeRandomLengthString(40);
    const std::string old = OldContent(settings, data.ConsumeRemainingBytesAsString(), logSize);

    const std::string fileName = logfuzz::EmptyFolder() + "age.log";
    logfuzz::WriteBytes(fileName, old);
    auto logger = logfuzz::FeedingLogger(fileName);
    logger->FMaxSize = 0;
    logger->FKeepDays = settings.keepDays;
    logger->FTimeFormat = settings.timeFormat;
    logger->FTrimInPlace = settings.trimInPlace;
    logger->FShowMarker = settings.showMarker;
    logger->FShowKindTag = settings.showKindTag;
    const std::string whole = old + logfuzz::LogLine(*logger, message);
    // Read every line only when something was cut: most inputs cut nothing.
    const auto mayCut = [&] { return MayHoldOldLine(whole, settings); };

    const auto log = logfuzz::ReadBytes(fileName);
    const auto rotated = logfuzz::ReadBytes(detail::NumberedLogFileName(fileName, 0));
    FUZZ_CHECK(log.has_value() != rotated.has_value());
    if (rotated) {
        FUZZ_CHECK(!settings.trimInPlace && mayCut());
        FUZZ_CHECK(*rotated == whole);
        return 0;
    }
    FUZZ_CHECK(log->size() <= whole.size() && whole.ends_with(*log));
    FUZZ_CHECK(log->size() >= whole.size() - old.size());
    const std::size_t cut = whole.size() - log->size();
    if (cut == 0) return 0;
    FUZZ_CHECK(settings.trimInPlace && mayCut());
    // The line just written starts a line even when the old content does not end with one.
    FUZZ_CHECK(whole[cut - 1] == '\n' || cut == old.size());
    return 0;
}
