#include "logger/detail/LogTrimHead.h"

#include <algorithm>
#include <vector>

#include "platform/datetime/DateTime.h"
#include "platform/files/FilePrivacy.h"
#include "platform/files/FileStream.h"
#include "platform/files/FileSystem.h"
#include "platform/format/Format.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/System.h"

namespace detail {

namespace {

constexpr std::int64_t kCopyBlock = 65536;
constexpr std::int64_t kSearchBlock = 255;

// Copies `count` bytes from the position of `from` to the position of `to`; throws when short.
void CopyBytes(TFileStream& from, TFileStream& to, std::int64_t count) {
    std::vector<char> buffer(static_cast<std::size_t>(std::clamp<std::int64_t>(count, 1, kCopyBlock)));
    while (count > 0) {
        const std::int64_t chunk = std::min(count, kCopyBlock);
        from.ReadBuffer(buffer.data(), chunk);
        to.WriteBuffer(buffer.data(), chunk);
        count -= chunk;
    }
}

}  // namespace

std::string TrimTempFileName(const std::string& logFileName) {
    return Format("%s_%d_%d", {logFileName, GetCurrentProcessId(), GetCurrentThreadId()});
}

TLogTrimCopy::TLogTrimCopy(const std::string& logFileName) : fileName_(TrimTempFileName(logFileName)) {
    // A leftover is removed and the copy made as a new file, so that nothing planted at the
    // predictable name (a link to some other file) is ever followed and overwritten.
    DeleteFile(fileName_);
    file_ = std::make_unique<TFileStream>(fileName_, fmCreate | fmExclusive | fmShareExclusive);
    // The copy holds the log's content: readable by its user only, whatever the log's folder.
    ClaimPrivateFile(*file_);
}

TLogTrimCopy::~TLogTrimCopy() {
    file_.reset();
    if (!kept_) DeleteFile(fileName_);
}

void TLogTrimCopy::TakeFrom(TFileStream& log, std::int64_t from) {
    const std::int64_t count = log.Size() - from;
    log.Seek(from, TSeekOrigin::soBeginning);
    file_->Seek(0, TSeekOrigin::soBeginning);
    CopyBytes(log, *file_, count);
    file_->SetSize(count);
}

void TLogTrimCopy::RefillInto(TFileStream& log) {
    try {
        log.Seek(0, TSeekOrigin::soBeginning);
        file_->Seek(0, TSeekOrigin::soBeginning);
        CopyBytes(*file_, log, file_->Size());
    } catch (const std::exception& failure) {
        kept_ = true;
        file_.reset();
        // The name of this thread's next trim must not replace it.
        const std::string keptName = fileName_ + "_" + FormatDateTime("yyyymmddhhnnsszzz", Now());
        if (RenameFile(fileName_, keptName)) fileName_ = keptName;
        throw Exception(failure.what() +
                        Format(" (the log is damaged; its retained content is kept in \"%s\")", {fileName_}));
    }
}

std::int64_t TLogTrimCopy::Size() const {
    return file_->Size();
}

void TrimLogHead(TFileStream& log, const std::string& logFileName, std::int64_t cut) {
    TLogTrimCopy copy(logFileName);
    copy.TakeFrom(log, cut);
    log.SetSize(copy.Size());
    copy.RefillInto(log);
}

std::int64_t FindLineStartBefore(TFileStream& log, std::int64_t start) {
    char block[kSearchBlock];
    for (std::int64_t blockStart = start - kSearchBlock; blockStart >= 0; blockStart -= kSearchBlock) {
        log.Seek(blockStart, TSeekOrigin::soBeginning);
        log.ReadBuffer(block, kSearchBlock);
        for (std::int64_t i = kSearchBlock - 1; i >= 0; --i) {
            if (block[i] == '\r' || block[i] == '\n') return blockStart + i + 1;
        }
    }
    return start;
}

}  // namespace detail
