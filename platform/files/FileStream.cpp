/*
 * Adds the all-or-nothing transfers and the block copy on top of Read and Write, which report a
 * short count and leave the system's code in lastError_.
 */
#include "platform/files/FileStream.h"

#include <algorithm>
#include <vector>

#include "platform/sysutils/SystemError.h"

// The parts of the stream that both systems share; the system's own calls are in posix/ and win/.

namespace {

constexpr int64_t kCopyBlock = 64 * 1024;

}  // namespace

void TFileStream::ReadBuffer(void* buffer, int64_t count) {
    // Cleared so that an older failure is not reported; a code still 0 after a short read means
    // the file ended.
    lastError_ = 0;
    if (count > 0 && Read(buffer, count) != count) {
        const int code = lastError_;
        throw EReadError(code != 0 ? "Stream read error: " + SysErrorMessage(code) : "Stream read error",
                         code);
    }
}

void TFileStream::WriteBuffer(const void* buffer, int64_t count) {
    lastError_ = 0;
    if (count > 0 && Write(buffer, count) != count) {
        // A short write without a code is reported as a full disk.
        const int code = lastError_ != 0 ? lastError_ : ERROR_DISK_FULL;
        throw EWriteError("Stream write error: " + SysErrorMessage(code), code);
    }
}

int64_t TFileStream::CopyFrom(TFileStream& source, int64_t count) {
    if (count <= 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    std::vector<char> block(static_cast<size_t>(std::min(count, kCopyBlock)));
    // 150000 bytes go as 65536, 65536 and 18928; an empty source skips the loop.
    for (int64_t left = count; left > 0;) {
        const int64_t chunk = std::min<int64_t>(left, static_cast<int64_t>(block.size()));
        source.ReadBuffer(block.data(), chunk);
        WriteBuffer(block.data(), chunk);
        left -= chunk;
    }
    return count;
}
