// The size limit's head trim (the search for a line start and the cut in place) over logs of
// arbitrary content, when one line is logged. Besides never crashing or hanging:
//  1. The write succeeds; the log never grows by more than that line, and what remains is the
//     end of the old content followed by the line.
//  2. Nothing is cut until the log passes the limit by a third and by 255 bytes; a cut keeps at
//     least the newest FMaxSize bytes, so a line no longer than the limit always survives whole.
//  3. A cut falls right after the nearest CR or LF in front of the newest FMaxSize bytes, looked
//     for in 255-byte blocks that lie wholly in the file; with none there, exactly the newest
//     FMaxSize bytes stay.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "LogFuzzSupport.h"

namespace {

constexpr std::size_t kSearchBlock = 255;

bool HasBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Invariants 2 and 3 for a log that was `whole` before the trim and lost its first `cut` bytes.
void CheckCut(const std::string& whole, std::size_t cut, std::int64_t maxSize) {
    const auto total = static_cast<std::int64_t>(whole.size());
    const bool beyondLimit =
        total - maxSize > maxSize / 3 && total - static_cast<std::int64_t>(kSearchBlock) > maxSize;
    if (!beyondLimit) {
        FUZZ_CHECK(cut == 0);
        return;
    }
    const auto newest = static_cast<std::size_t>(total - maxSize);  // start of the newest FMaxSize bytes
    const std::size_t searchedFrom = newest % kSearchBlock;         // bytes before this are never searched
    FUZZ_CHECK(cut <= newest);
    const std::string_view text(whole);
    FUZZ_CHECK(!HasBreak(text.substr(cut, newest - cut)));  // no break nearer than the cut
    const bool breakFound = cut > searchedFrom && HasBreak(text.substr(cut - 1, 1));
    FUZZ_CHECK(breakFound || (cut == newest && !HasBreak(text.substr(searchedFrom, newest - searchedFrom))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    logfuzz::StartLoggerUnit();
    FuzzedDataProvider data(bytes, size);
    const std::int64_t maxSize = data.ConsumeIntegralInRange<std::int64_t>(1, 4096);
    const int repeats = data.ConsumeIntegralInRange(1, 64);
    const std::string message = "fuzz " + data.ConsumeRandomLengthString(300);
    const std::string pattern = data.ConsumeRemainingBytesAsString();
    std::string old;
    for (int i = 0; i < repeats; ++i) old += pattern;

    const std::string fileName = logfuzz::EmptyFolder() + "size.log";
    logfuzz::WriteBytes(fileName, old);
    auto logger = logfuzz::FeedingLogger(fileName);
    logger->FMaxSize = maxSize;
    logger->FTrimInPlace = true;
    const std::string line = logfuzz::LogLine(*logger, message);
    const std::string whole = old + line;

    const auto log = logfuzz::ReadBytes(fileName);
    FUZZ_CHECK(log.has_value());
    FUZZ_CHECK(log->size() <= whole.size() && whole.ends_with(*log));
    CheckCut(whole, whole.size() - log->size(), maxSize);
    return 0;
}
