#include "logger/LogTrimHead.h"

#include <memory>
#include <vector>

#include "platform/datetime/DateTime.h"
#include "platform/files/FileStream.h"
#include "platform/files/FileSystem.h"
#include "platform/format/Format.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/System.h"

namespace {

constexpr std::int64_t kCopyBlock = 65536;
constexpr std::int64_t kSearchBlock = 255;

// Copies `count` bytes from the position of `from` to the position of `to`; throws when short.
void CopyBytes(TFileStream& from, TFileStream& to, std::int64_t count) {
    std::vector<char> buffer(static_cast<std::size_t>(std::min(count, kCopyBlock)));
    while (count > 0) {
        const std::int64_t chunk = std::min(count, kCopyBlock);
        from.ReadBuffer(buffer.data(), chunk);
        to.WriteBuffer(buffer.data(), chunk);
        count -= chunk;
    }
}

// Gives the temporary file a name that no later trim replaces; returns the name it ends up with.
std::string KeepTempFile(const std::string& tempName) {
    const std::string keptName = tempName + "_" + FormatDateTime("yyyymmddhhnnsszzz", Now());
    return RenameFile(tempName, keptName) ? keptName : tempName;
}

}  // namespace

std::string TrimTempFileName(const std::string& logFileName) {
    return Format("%s_%d_%d", {logFileName, GetCurrentProcessId(), GetCurrentThreadId()});
}

void TrimLogHead(TFileStream& log, const std::string& logFileName, std::int64_t cut) {
    const std::string tempName = TrimTempFileName(logFileName);
    const std::int64_t size = log.Size();
    const std::int64_t kept = size - cut;
    auto temp = std::make_unique<TFileStream>(tempName, fmCreate | fmShareExclusive);
    try {
        log.Seek(cut, TSeekOrigin::soBeginning);
        CopyBytes(log, *temp, kept);
        log.SetSize(kept);
    } catch (...) {
        // The log is still whole: the copy is not needed.
        temp.reset();
        DeleteFile(tempName);
        throw;
    }
    try {
        log.Seek(0, TSeekOrigin::soBeginning);
        temp->Seek(0, TSeekOrigin::soBeginning);
        CopyBytes(*temp, log, kept);
    } catch (const std::exception& failure) {
        // The log is shortened but not refilled: the temporary file holds the only whole copy.
        temp.reset();
        throw Exception(failure.what() +
                        Format(" (the log \"%s\" is damaged; its retained content is kept in \"%s\")",
                               {logFileName, KeepTempFile(tempName)}));
    }
    temp.reset();
    DeleteFile(tempName);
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
