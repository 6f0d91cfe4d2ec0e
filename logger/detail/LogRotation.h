#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace detail {

// One older content of a log: the log's full name followed by a decimal number.
struct TNumberedLogFile {
    std::string Name;  // full name
    std::int64_t Number;
};

// The numbered files next to the log, ascending by number. An entry whose text after the log's
// name is anything but decimal digits, or too large a number, is no numbered file.
std::vector<TNumberedLogFile> FindNumberedLogFiles(const std::string& logFileName);

// The log's name followed by `number`, padded with "0" to at least three digits.
std::string NumberedLogFileName(const std::string& logFileName, std::int64_t number);

// Moves the closed log aside as number 000 after moving every numbered file up by one; with
// maxFiles > 0 the highest numbers beyond maxFiles are deleted first. No existing file is ever
// overwritten. Every step is tried; then an Exception names the steps that failed, if any.
void RotateLogFiles(const std::string& logFileName, int maxFiles);

}  // namespace detail
