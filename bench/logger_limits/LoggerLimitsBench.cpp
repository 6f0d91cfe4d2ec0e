#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "logger/QLXLogger.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kDefaultLimit = 1048576;
constexpr std::int64_t kTrigger = kDefaultLimit + kDefaultLimit / 3;  // 1398101 bytes

// A scratch folder for one benchmark, with the logger unit started on its own temporary folder.
class BenchFolder {
public:
    BenchFolder() {
        if (const char* old = getenv("TMPDIR")) oldTmpDir_ = old;
        std::string pattern = (fs::temp_directory_path() / "loglimits-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a scratch folder");
        path_ = pattern + "/";
        fs::create_directory(path_ + "tmp");
        setenv("TMPDIR", (path_ + "tmp").c_str(), 1);
        QLXLoggerUnitInitialize();
    }
    ~BenchFolder() {
        QLXLoggerUnitFinalize();
        std::error_code ignored;
        fs::remove_all(path_, ignored);
        if (oldTmpDir_) {
            setenv("TMPDIR", oldTmpDir_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
    std::optional<std::string> oldTmpDir_;
};

// Writes a file of log-like lines one byte beyond the trigger of the default limit.
void WriteOverLimitFile(const std::string& name) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    const std::string line = "15.12.2026 10:15:30.250 [info] a line of a log that is about to be trimmed\r\n";
    std::int64_t size = 0;
    for (; size + static_cast<std::int64_t>(line.size()) <= kTrigger + 1; size += line.size()) out << line;
    out << std::string(kTrigger + 1 - size, 'x');
}

long MaxRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One write that takes a 1.4 MB log over the default limit and trims its head in place.
void BM_TrimInPlaceOf1_4MB(benchmark::State& state) {
    BenchFolder folder;
    const std::string templateName = folder / "template.log";
    const std::string logName = folder / "trim.log";
    WriteOverLimitFile(templateName);
    TQLXLogger logger(logName);
    const long rssBefore = MaxRssKiB();
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(templateName, logName, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        logger.Log("the line that crosses the limit", lkInfo);
    }
    state.counters["kept_bytes"] = static_cast<double>(fs::file_size(logName));
    state.counters["peak_rss_growth_KiB"] = static_cast<double>(MaxRssKiB() - rssBefore);
}
BENCHMARK(BM_TrimInPlaceOf1_4MB)->Unit(benchmark::kMillisecond);

// One write that rotates a log over the limit with ten numbered files beside it.
void BM_RotationWithTenNumberedFiles(benchmark::State& state) {
    BenchFolder folder;
    const std::string templateName = folder / "template.log";
    const std::string logName = folder / "rotate.log";
    WriteOverLimitFile(templateName);
    for (int n = 0; n <= 10; ++n)
        fs::copy_file(templateName, logName + (n < 10 ? "00" : "0") + std::to_string(n));
    TQLXLogger logger(logName);
    logger.FTrimInPlace = false;
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(templateName, logName, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        logger.Log("the line that crosses the limit", lkInfo);
    }
}
BENCHMARK(BM_RotationWithTenNumberedFiles)->Unit(benchmark::kMicrosecond);

// Lines per second with the default limit while the log keeps crossing it: no limit (0),
// trimming in place (1), rotation (2).
void BM_LinesAcrossTheDefaultLimit(benchmark::State& state) {
    BenchFolder folder;
    TQLXLogger logger(folder / "lines.log");
    logger.FMaxSize = state.range(0) == 0 ? 0 : kDefaultLimit;
    logger.FTrimInPlace = state.range(0) != 2;
    const std::string message = "Запись добавлена: controller 3, record 42, 14:05:31, 35.20 l";
    for (auto _ : state) logger.Log(message, lkInfo);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LinesAcrossTheDefaultLimit)->Arg(0)->Arg(1)->Arg(2)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
