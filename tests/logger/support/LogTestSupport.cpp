#include "LogTestSupport.h"

#include <sys/mman.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "logger/QLXLogger.h"
#include "platform/text/AnsiText.h"

namespace fs = std::filesystem;

TTempFolder::TTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "logtest-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a scratch folder");
    path_ = pattern + "/";
}

TTempFolder::~TTempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    // Named mutexes of log files in this folder carry its lower-cased name.
    const std::string key = AnsiLowerCase(fs::path(path_).parent_path().filename().string());
    for (const auto& entry : fs::directory_iterator("/dev/shm", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.find(key) != std::string::npos) shm_unlink(("/" + name).c_str());
    }
}

std::string ReadBytes(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& fileName, const std::string& bytes) {
    std::ofstream(fileName, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> SplitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

void LoggerUnitTest::SetUp() {
    fs::create_directory(folder_.Path() + "tmp");
    const char* old = std::getenv("TMPDIR");
    hadTmpDir_ = old != nullptr;
    if (hadTmpDir_) oldTmpDir_ = old;
    setenv("TMPDIR", (folder_.Path() + "tmp").c_str(), 1);
    QLXLoggerUnitInitialize();
}

void LoggerUnitTest::TearDown() {
    QLXLoggerUnitFinalize();
    if (hadTmpDir_) {
        setenv("TMPDIR", oldTmpDir_.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}
