#include <algorithm>
#include <optional>
#include <vector>

#include "logger/QLXLogger.h"
#include "logger/detail/LogAgeTrimScan.h"
#include "logger/detail/LogTrimHead.h"
#include "platform/files/FileStream.h"

namespace {

// The scan reads whole blocks of this size; the part after the last whole block is the tail.
constexpr std::int64_t kScanBlock = 32768;

// Closes the log and notes the end of the scan on every way out of it.
class TAgeScanEnd {
public:
    TAgeScanEnd(std::unique_ptr<TFileStream>& file, TDateTime& lastCheck)
        : file_(file), lastCheck_(lastCheck) {}
    ~TAgeScanEnd() {
        file_.reset();
        lastCheck_ = Now();
    }
    TAgeScanEnd(const TAgeScanEnd&) = delete;
    TAgeScanEnd& operator=(const TAgeScanEnd&) = delete;

private:
    std::unique_ptr<TFileStream>& file_;
    TDateTime& lastCheck_;
};

// Scans the whole blocks of the log; returns the offset where they end.
std::int64_t ScanBlocks(TFileStream& log, std::int64_t size, std::size_t stampLength,
                        detail::TLogAgeScan& scan) {
    std::vector<char> buffer(kScanBlock);
    // Line breaks this close to a block's end are not looked at: a marker and a stamp must fit.
    const std::int64_t breakLimit = kScanBlock - 6 - 2 * static_cast<std::int64_t>(stampLength);
    std::int64_t position = 0;
    log.Seek(0, TSeekOrigin::soBeginning);
    while (position + kScanBlock < size && scan.State() == detail::TLogAgeScan::TState::Searching) {
        log.ReadBuffer(buffer.data(), kScanBlock);
        scan.Scan(std::string_view(buffer.data(), buffer.size()), position,
                  static_cast<std::size_t>(std::max<std::int64_t>(breakLimit, 0)));
        position += kScanBlock;
    }
    return position;
}

// Scans the part after the whole blocks, from the line break in front of it, so that the line
// just written is read too.
void ScanTail(TFileStream& log, std::int64_t tailStart, std::int64_t size, detail::TLogAgeScan& scan) {
    const std::int64_t from = std::max<std::int64_t>(tailStart - 1, 0);
    std::vector<char> buffer(static_cast<std::size_t>(size - from));
    log.Seek(from, TSeekOrigin::soBeginning);
    log.ReadBuffer(buffer.data(), static_cast<std::int64_t>(buffer.size()));
    scan.Scan(std::string_view(buffer.data(), buffer.size()), from, buffer.size());
}

// Start of the line after the one whose stamp field ends at `stampEnd`; nullopt when none follows.
std::optional<std::int64_t> NextLineStart(TFileStream& log, std::int64_t stampEnd, std::int64_t size) {
    char block[4096];
    log.Seek(stampEnd, TSeekOrigin::soBeginning);
    for (std::int64_t position = stampEnd; position < size;) {
        const std::int64_t count = std::min<std::int64_t>(sizeof block, size - position);
        log.ReadBuffer(block, count);
        for (std::int64_t i = 0; i < count; ++i) {
            if (block[i] == '\n')
                return position + i + 1 < size ? std::optional(position + i + 1) : std::nullopt;
        }
        position += count;
    }
    return std::nullopt;
}

}  // namespace

void TQLXLogger::TrimByAge(std::unique_ptr<TFileStream>& File, std::int64_t LineStart) {
    if (FKeepDays <= 0) return;
    // The interval is tested first: most lines end here without asking the file for its size.
    if (!(Now() - LogAgeCheckInterval / static_cast<double>(SecsPerDay) > FLastAgeCheck)) return;
    const std::int64_t size = File->Size();
    if (size <= kScanBlock) return;
    TAgeScanEnd scanEnd(File, FLastAgeCheck);

    const TFormatSettings& settings = LogUseLocaleFormat ? DefaultFormatSettings() : LogFormatSettings;
    const std::size_t stampLength = FormatDateTime(FTimeFormat, Now(), settings).size();
    detail::TLogAgeScan scan(FKeepDays, stampLength, settings);
    const std::int64_t tailStart = ScanBlocks(*File, size, stampLength, scan);
    if (scan.State() == detail::TLogAgeScan::TState::HeadYoung || !scan.StampAccepted()) return;
    if (!FTrimInPlace) {
        // Whether a young line was found or not, the whole log moves aside.
        RotateFiles(File);
        return;
    }
    if (scan.State() == detail::TLogAgeScan::TState::Searching) ScanTail(*File, tailStart, size, scan);
    std::optional<std::int64_t> cut;
    if (scan.State() == detail::TLogAgeScan::TState::CutFound) {
        cut = scan.CutOffset();
    } else {
        // No young line was read: everything up to the last line found old goes.
        cut = NextLineStart(*File, scan.LastStampEnd(), size);
    }
    // A message may hold line breaks of its own, behind which the scan reads lines too; the line
    // just written survives whole all the same.
    if (cut) cut = std::min(*cut, LineStart);
    // As for the size limit: no writer without the mutex may append while the head is cut.
    if (cut && *cut > 0 && File->HoldAgainstAppends(LogOpenTimeout))
        detail::TrimLogHead(*File, FFileName, *cut);
}
