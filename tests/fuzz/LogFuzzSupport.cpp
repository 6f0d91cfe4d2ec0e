/*
 * Gives the log fuzz targets an emptied folder, raw file access and a logger whose output can be
 * checked byte for byte. A target starts the unit, empties the folder, writes the old log and then
 * logs one line. LogLine takes that line back from the feed, so the target can append it to the
 * old content and compare the sum with the file.
 */
#include "LogFuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "FuzzCheck.h"
#include "logger/detail/LogText.h"
#include "platform/sysutils/System.h"

namespace logfuzz {

void StartLoggerUnit() {
    // The static runs the lambda on the first call only, so a target may call this for every
    // input.
    static const bool started = [] {
        LogUseMutexDefault = false;
        QLXLoggerUnitInitialize();
        return true;
    }();
    (void)started;
}

std::string EmptyFolder() {
    // The process id keeps parallel fuzzing processes from deleting each other's files.
    static const std::filesystem::path folder =
        std::filesystem::path(TempFolder()) / ("raruduz-fuzz-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

void WriteBytes(const std::string& fileName, std::string_view bytes) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

std::optional<std::string> ReadBytes(const std::string& fileName) {
    // Opened at its end, so that tellg gives the size.
    std::ifstream in(fileName, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(in.good() || bytes.empty());
    return bytes;
}

std::unique_ptr<TQLXLogger> FeedingLogger(const std::string& fileName) {
    auto logger = std::make_unique<TQLXLogger>(fileName);
    logger->FFeedWindow = 1;  // no window is told; the feed keeps the lines
    logger->FFeedMaxLines = 1;
    return logger;
}

std::string LogLine(TQLXLogger& logger, const std::string& message) {
    // A failed write is reported to the errors writer (a message may end like the feed's mark of
    // a failure, so the feed alone cannot tell).
    const auto reportsBefore = ReadBytes(ErrorsWriter->FileName());
    logger.Log(message, lkInfo);
    // While no report file exists, both reads are nullopt and compare equal.
    const auto reportsAfter = ReadBytes(ErrorsWriter->FileName());
    if (reportsAfter != reportsBefore) std::fprintf(stderr, "Errors writer: %s\n", reportsAfter->c_str());
    FUZZ_CHECK(reportsAfter == reportsBefore);
    const std::vector<std::string> feed = logger.FeedLines();
    FUZZ_CHECK(feed.size() == 1);
    std::string bytes;
    detail::AppendCp1251(bytes, feed[0]);
    return bytes + "\r\n";
}

}  // namespace logfuzz
