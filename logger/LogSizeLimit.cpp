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
    const std::int64_t size = File->Size();
    if (size - kTrimSlack <= FMaxSize) return;
    // Keep the newest FMaxSize bytes together with the start of the line they begin in.
    const std::int64_t cut = detail::FindLineStartBefore(*File, size - FMaxSize);
    detail::TrimLogHead(*File, FFileName, cut);
}

void TQLXLogger::RotateFiles(std::unique_ptr<TFileStream>& File) {
    File.reset();
    detail::RotateLogFiles(FFileName, FMaxFiles);
}
