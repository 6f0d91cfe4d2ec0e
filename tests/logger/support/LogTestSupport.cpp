/*
 * Gives each logger test its own temporary folder and a freshly started logger unit, and splits
 * log bytes into lines for comparison.
 */
#include "LogTestSupport.h"

#include "logger/QLXLogger.h"
#include "platform/files/FileSystem.h"
#include "platform/text/AnsiText.h"

TTempFolder::~TTempFolder() {
    // Named mutexes of log files in this folder carry its lower-cased name.
    const std::string path = Path();
    // Path() ends with a delimiter, which is cut off first: ExtractFileName would find no name
    // after it.
    RemoveNamedMutexObjects(AnsiLowerCase(ExtractFileName(path.substr(0, path.size() - 1))));
}

std::vector<std::string> SplitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // An empty line counts: "a\r\n\r\nb" gives "a", "" and "b".
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

void LoggerUnitTest::SetUp() {
    MakeFolder(InFolder("tmp"));
    // Set before the unit starts; TearDown goes the other way round, so the unit finishes while
    // the variable still points here.
    tempFolder_ = std::make_unique<TScopedEnvironmentValue>(TempFolderVariable(), InFolder("tmp"));
    QLXLoggerUnitInitialize();
}

void LoggerUnitTest::TearDown() {
    QLXLoggerUnitFinalize();
    tempFolder_.reset();
}
