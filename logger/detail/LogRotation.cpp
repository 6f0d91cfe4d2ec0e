/*
 * Shifts a closed log into a series of numbered files beside it. A rotation lists the numbered
 * files in ascending order, deletes from the high end, moves the rest up by one and finally gives
 * the log number 000. A step that fails adds a message to a shared list instead of stopping the
 * work, and the list becomes one Exception at the end.
 */
#include "logger/detail/LogRotation.h"

#include <algorithm>

#include "logger/detail/NumberedLogName.h"
#include "platform/files/FileSystem.h"
#include "platform/format/Format.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/SystemError.h"

namespace detail {

namespace {

void TryRename(const std::string& from, const std::string& to, std::vector<std::string>& failures) {
    if (!RenameFile(from, to))
        failures.push_back(
            Format("Cannot rename file \"%s\" to \"%s\". %s", {from, to, SysErrorMessage(GetLastError())}));
}

void TryDelete(const std::string& name, std::vector<std::string>& failures) {
    if (!DeleteFile(name))
        failures.push_back(Format("Cannot delete file \"%s\". %s", {name, SysErrorMessage(GetLastError())}));
}

}  // namespace

std::vector<TNumberedLogFile> FindNumberedLogFiles(const std::string& logFileName) {
    const std::string folder = ExtractFilePath(logFileName);
    const std::string baseName = ExtractFileName(logFileName);
    std::vector<TNumberedLogFile> files;
    // The wildcard also matches the log itself and names such as the log's trim copy, which goes
    // on with "_"; the parser drops both.
    for (const std::string& entry : FindFiles(logFileName + "*", true)) {
        std::int64_t number = 0;
        if (!detail::ParseNumberedLogName(entry, baseName, number)) continue;
        if (!FileExists(folder + entry)) continue;
        files.push_back({folder + entry, number});
    }
    // Sorted by value, not by text: 1000 comes after 999, and rotation relies on the highest
    // number being last.
    std::sort(files.begin(), files.end(),
              [](const TNumberedLogFile& a, const TNumberedLogFile& b) { return a.Number < b.Number; });
    return files;
}

std::string NumberedLogFileName(const std::string& logFileName, std::int64_t number) {
    std::string digits = std::to_string(number);
    // 7 becomes "007", while 1000 keeps its four digits.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return logFileName + digits;
}

void RotateLogFiles(const std::string& logFileName, int maxFiles) {
    std::vector<TNumberedLogFile> files = FindNumberedLogFiles(logFileName);
    std::vector<std::string> failures;
    if (maxFiles > 0) {
        while (files.size() > static_cast<std::size_t>(maxFiles)) {
            TryDelete(files.back().Name, failures);
            // Dropped from the list even when the deletion failed, otherwise the loop would not
            // end.
            files.pop_back();
        }
    }
    // From the highest number down, so that every target has just been vacated.
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        TryRename(it->Name, NumberedLogFileName(logFileName, it->Number + 1), failures);
    // Last, because number 000 is free only after the old 000 has moved to 001.
    TryRename(logFileName, NumberedLogFileName(logFileName, 0), failures);
    if (failures.empty()) return;
    std::string message = "Log rotation incomplete.";
    for (const std::string& failure : failures) message += " " + failure;
    throw Exception(message);
}

}  // namespace detail
