#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TFileStream;

namespace detail {

// Name of the file through which a trim of the log copies, next to the log; it holds the ids of
// the calling process and thread, so trims in different threads never share it.
std::string TrimTempFileName(const std::string& logFileName);

// The temporary copy of the part of a log that a trim keeps, created as a new file under
// TrimTempFileName once a leftover entry of that name (a file or a link) is removed. Closed and deleted when
// it goes, unless a failed refill kept it.
class TLogTrimCopy {
public:
    // Throws the file layer's create failure.
    explicit TLogTrimCopy(const std::string& logFileName);
    ~TLogTrimCopy();
    TLogTrimCopy(const TLogTrimCopy&) = delete;
    TLogTrimCopy& operator=(const TLogTrimCopy&) = delete;

    // Copies the log from offset `from` to its end into the copy, streaming with constant memory.
    void TakeFrom(TFileStream& log, std::int64_t from);
    // Writes the whole copy over the log from its start. On failure the copy holds the only whole
    // retained content: it is kept under a name that no later trim replaces, and the Exception names it.
    void RefillInto(TFileStream& log);
    std::int64_t Size() const;

private:
    std::string fileName_;
    std::unique_ptr<TFileStream> file_;
    bool kept_ = false;
};

// Removes the first `cut` bytes of the open log in place through a TLogTrimCopy, and leaves the log
// positioned at its new end. Throws Exception on failure; the log is whole when the failure came
// before it was shortened.
void TrimLogHead(TFileStream& log, const std::string& logFileName, std::int64_t cut);

// Offset just after the nearest CR or LF in front of `start`, searched backwards in blocks of
// 255 bytes that lie wholly inside the file; `start` itself when there is none.
std::int64_t FindLineStartBefore(TFileStream& log, std::int64_t start);

}  // namespace detail
