/*
 * Supplies filler text of an exact size, measured line lengths, folder listings and number
 * suffixes from which limit tests compute the bytes and names they expect. The child role holds a
 * log open from a second process.
 */
#include "LimitsTestSupport.h"

#include <algorithm>
#include <filesystem>

#include "platform/files/FileStream.h"
#include "platform/files/FileSystem.h"
#include "platform/sysutils/System.h"
#include "tests/support/system/TestChild.h"
#include "tests/support/system/Utf8Path.h"

std::string Filler(std::size_t size, char letter) {
    std::string bytes;
    while (bytes.size() < size) {
        // With 51 bytes left, 50 would leave a lone byte, so this line takes all 51; with 120 left
        // it takes 50.
        const std::size_t line = std::min<std::size_t>(size - bytes.size(), 50);
        // A remainder of one byte would need a line without CR LF: make the line before it longer.
        const std::size_t take = size - bytes.size() - line == 1 ? line + 1 : line;
        bytes += std::string(take - 2, letter) + "\r\n";
    }
    return bytes;
}

std::size_t LineLength(const TQLXLogger& logger, const std::string& folder, const std::string& message) {
    const std::string probeName = folder + "probe-line.tmp";
    {
        TQLXLogger probe(probeName);
        probe.FMaxSize = 0;
        // Only settings that shape a line are copied; a new one that changes its length belongs
        // here too.
        probe.FShowKindTag = logger.FShowKindTag;
        probe.FShowMarker = logger.FShowMarker;
        probe.FTimeFormat = logger.FTimeFormat;
        probe.Log(message, lkPlain);
    }
    // The probe logger is destroyed by now and its file held nothing else, so the file size is one
    // line with its CR LF.
    const std::size_t length = ReadBytes(probeName).size();
    DeleteFile(probeName);
    return length;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Utf8Path(folder)))
        names.push_back(Utf8Name(entry.path().filename()));
    // directory_iterator gives no fixed order, and callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string NumberedName(int number) {
    std::string digits = std::to_string(number);
    // 7 gives "007" and 1000 stays "1000"; the test keeps the unsigned subtraction from wrapping
    // for longer numbers.
    return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

TEST_CHILD_ROLE(ViewLog) {
    TFileStream viewed(arguments.at(0), fmOpenRead | fmShareDenyNone);
    // Signalled only after the open, so the parent can count on the log being held from here on.
    SignalReady();
    for (;;) Sleep(1000);
}
