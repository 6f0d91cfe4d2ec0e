#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "logger/QLXLogger.h"

// What the log targets share: one folder per process for their files, and a logger whose lines
// the target can read back as they were written.
namespace logfuzz {

// Starts the logger's unit once per process. Named mutexes stay off: every input has a log of its own.
void StartLoggerUnit();

// This process's folder under the temporary folder, emptied; ends in "/".
std::string EmptyFolder();

void WriteBytes(const std::string& fileName, std::string_view bytes);
// The file's content; nullopt when there is no such file.
std::optional<std::string> ReadBytes(const std::string& fileName);

// A logger on fileName whose lines also go to its feed.
std::unique_ptr<TQLXLogger> FeedingLogger(const std::string& fileName);

// Logs message and returns the bytes of the line as they went to the file (Windows-1251, CR LF),
// as the feed shows it. Stops the run when the write failed. Needs StartLoggerUnit.
std::string LogLine(TQLXLogger& logger, const std::string& message);

}  // namespace logfuzz
