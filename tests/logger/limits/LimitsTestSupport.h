#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "logger/QLXLogger.h"
#include "tests/logger/support/LogTestSupport.h"

// Whole CR LF lines of filler text, `size` bytes in all (size >= 2), made of `letter`.
std::string Filler(std::size_t size, char letter);

// Number of bytes one Log call of `message` adds with the settings of `logger` (measured on a scratch file).
std::size_t LineLength(const TQLXLogger& logger, const std::string& folder, const std::string& message);

// Names of the entries of a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

// The child role ViewLog (TestChild.h) opens the log named by its argument as a viewer does, for
// reading and letting writers in, signals, and keeps it open until it is killed.

// `number` as a numbered file's suffix: at least three digits.
std::string NumberedName(int number);
