#include "logger/QLXLogger.h"
#include "logger/detail/LogRotation.h"
#include "logger/detail/LogTrimHead.h"
#include "platform/files/FileStream.h"

namespace {

// Bytes beyond the limit that trimming in place lets pass before it cuts.
constexpr std::int64_t kTrimSlack = 255;

}  // namespace

void TQLXLogger::LimitSize(std::unique_ptr<TFileStream>& File) {
    if (!FTrimInPlace) {
        RotateFiles(File);
        return;
    }
    if (File->Size() - kTrimSlack <= FMaxSize) return;
    // A writer that holds no mutex (another holder kept it too long) may append at any moment; none
    // may while the head is cut, or its line would be lost. Not had now, the cut waits for a later
    // line. Readers (a viewer) do not stand in the way.
    if (!File->HoldAgainstAppends(LogOpenTimeout)) return;
    // Keep the newest FMaxSize bytes together with the start of the line they begin in.
    const std::int64_t cut = detail::FindLineStartBefore(*File, File->Size() - FMaxSize);
    detail::TrimLogHead(*File, FFileName, cut);
}

void TQLXLogger::RotateFiles(std::unique_ptr<TFileStream>& File) {
    File.reset();
    detail::RotateLogFiles(FFileName, FMaxFiles);
}
