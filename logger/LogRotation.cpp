/*
 * Shifts a log's numbered files up by one and then moves the log itself to number 000. A scan of
 * the log's folder gives the numbered files in ascending order; rotation deletes surplus ones from
 * the high end, then renames the rest from the top down. Renames refuse an existing target, so a
 * failed step leaves the later ones blocked rather than overwriting content. Failures are
 * collected as text and thrown together at the end.
 */
#include "logger/LogRotation.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include "platform/format/Format.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/SystemError.h"

namespace fs = std::filesystem;

namespace {

std::string FolderOf(const std::string& fileName) {
    // The slash stays, so folder plus entry name gives a full path again: "/var/log/app.log"
    // yields "/var/log/", a bare name yields "".
    const auto slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

// The number written by `digits`, when it is a plain decimal number that leaves room for one more.
bool ParseNumber(std::string_view digits, std::int64_t& number) {
    // The digit check also keeps out a minus sign, which from_chars would accept.
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The largest value is refused because rotation computes Number + 1, which would overflow.
    return error == std::errc() && end == digits.data() + digits.size() &&
           number < std::numeric_limits<std::int64_t>::max();
}

// Renames without ever replacing an existing file: the target must not exist.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link refuses an existing target just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    // When the old name cannot be removed, the new link is taken back, so the file does not stay
    // under two names.
    if (::unlink(from.c_str()) != 0) {
        // Saved first, since the second unlink may change errno.
        const int error = errno;
        ::unlink(to.c_str());
        return error;
    }
    return 0;
}

void TryRename(const std::string& from, const std::string& to, std::vector<std::string>& failures) {
    if (const int error = RenameNoReplace(from, to); error != 0)
        failures.push_back(Format("Cannot rename file \"%s\" to \"%s\". %s",
                                  {from, to, SysErrorMessage(SystemErrorFromErrno(error))}));
}

void TryDelete(const std::string& name, std::vector<std::string>& failures) {
    if (::unlink(name.c_str()) != 0)
        failures.push_back(Format("Cannot delete file \"%s\". %s", {name, SysErrorMessage(GetLastError())}));
}

}  // namespace

std::vector<TNumberedLogFile> FindNumberedLogFiles(const std::string& logFileName) {
    const std::string folder = FolderOf(logFileName);
    const std::string baseName = logFileName.substr(folder.size());
    std::vector<TNumberedLogFile> files;
    std::error_code error;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), error), end;
         !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        std::int64_t number = 0;
        // The strict size test leaves out the log itself, which has no number.
        if (entry.size() <= baseName.size() || entry.compare(0, baseName.size(), baseName) != 0) continue;
        if (!ParseNumber(std::string_view(entry).substr(baseName.size()), number)) continue;
        std::error_code statError;
        if (!fs::is_regular_file(it->path(), statError)) continue;
        files.push_back({folder + entry, number});
    }
    // Directory order is unspecified; by number 999 comes before 1000, which sorting by name would
    // reverse.
    std::sort(files.begin(), files.end(),
              [](const TNumberedLogFile& a, const TNumberedLogFile& b) { return a.Number < b.Number; });
    return files;
}

std::string NumberedLogFileName(const std::string& logFileName, std::int64_t number) {
    std::string digits = std::to_string(number);
    // 7 becomes "007" and 1000 stays as it is; without the test the unsigned subtraction would
    // wrap for longer numbers.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return logFileName + digits;
}

void RotateLogFiles(const std::string& logFileName, int maxFiles) {
    std::vector<TNumberedLogFile> files = FindNumberedLogFiles(logFileName);
    std::vector<std::string> failures;
    if (maxFiles > 0) {
        // With numbers 0 to 11 and maxFiles 10, 11 and 10 are deleted.
        while (files.size() > static_cast<std::size_t>(maxFiles)) {
            TryDelete(files.back().Name, failures);
            // Dropped even after a failed delete, or the loop would never end.
            files.pop_back();
        }
    }
    // From the highest number down, so that every target has just been vacated.
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        TryRename(it->Name, NumberedLogFileName(logFileName, it->Number + 1), failures);
    TryRename(logFileName, NumberedLogFileName(logFileName, 0), failures);
    if (failures.empty()) return;
    std::string message = "Log rotation incomplete:";
    for (const std::string& failure : failures) message += " " + failure;
    throw Exception(message);
}
