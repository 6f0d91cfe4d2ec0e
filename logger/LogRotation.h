#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One older content of a log: the log's full name followed by a decimal number.
struct TNumberedLogFile {
    std::string Name;  // full path
    std::int64_t Number;
};

// The numbered files next to the log, ascending by number. Entries whose text after the
// log's name is anything but decimal digits (or does not fit a number) are not numbered files.
std::vector<TNumberedLogFile> FindNumberedLogFiles(const std::string& logFileName);

// The log's name followed by `number`, padded with "0" to at least three digits.
std::string NumberedLogFileName(const std::string& logFileName, std::int64_t number);

// Moves the closed log aside as number 000 after shifting every numbered file up by one;
// with maxFiles > 0 the highest numbers beyond maxFiles are deleted first. Every step is
// tried; afterwards an Exception lists the steps that failed. No existing file is overwritten.
void RotateLogFiles(const std::string& logFileName, int maxFiles);
