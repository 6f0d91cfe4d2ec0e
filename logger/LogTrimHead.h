#pragma once

#include <cstdint>
#include <string>

class TFileStream;

// Name of the file through which a trim of the log copies, next to the log; it holds the ids of
// the calling process and thread, so trims in different threads never share it.
std::string TrimTempFileName(const std::string& logFileName);

// Removes the first `cut` bytes of the open log in place, streaming the rest out to the temporary
// file and back with constant memory, and leaves the log positioned at its new end. Throws
// Exception on failure: before the log is shortened the temporary file is deleted and the log is
// whole; after it, the temporary file is kept with every retained byte and the message names it.
void TrimLogHead(TFileStream& log, const std::string& logFileName, std::int64_t cut);

// Offset just after the nearest CR or LF in front of `start`, searched backwards in blocks of
// 255 bytes that lie wholly inside the file; `start` itself when there is none.
std::int64_t FindLineStartBefore(TFileStream& log, std::int64_t start);
