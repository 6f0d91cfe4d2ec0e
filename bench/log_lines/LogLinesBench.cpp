// Log lines per second of the logger with its named mutex on (the file opened and closed for every
// line, no size limit), from one thread and from four threads of one process. A plain program, so
// that the very same code runs on both systems: natively on Linux and, cross-built, under Wine,
// whose costs are not Windows' own. Prints one line per case; the number of lines per thread may be
// given as the argument (default 2000).
//
//   build/release/bench/log_lines/log_lines_bench
//   scripts/wine-run.sh win64 build/windows/x86_64/bench/log_lines/log_lines_bench.exe

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "logger/QLXLogger.h"

namespace {

namespace fs = std::filesystem;

const std::string kMessage = "Запись добавлена: ТРК 3, 14:05:31, 41.50 л";

// One folder of its own name under the temporary folder, emptied before and after: the named mutex
// of its log (on Linux an object in /dev/shm named after the log's path) is the same every run.
class TBenchFolder {
public:
    TBenchFolder() : path_(fs::temp_directory_path() / "raruduz-log-lines-bench") {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TBenchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Writes `linesPerThread` lines from each of `threads` threads into one logger; lines per second.
double LinesPerSecond(const std::string& file, int threads, int linesPerThread) {
    // The mutex is opened with the file's name, and only when the logger starts with it on; a mutex
    // that cannot be had fails the benchmark instead of measuring a log without it.
    LogUseMutexDefault = true;
    LogMutexRequired = true;
    TQLXLogger logger(file);
    logger.FMaxSize = 0;
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([&] {
            for (int i = 0; i < linesPerThread; ++i) logger.Log(kMessage, lkInfo);
        });
    for (auto& writer : writers) writer.join();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    return threads * linesPerThread / took.count();
}

}  // namespace

int main(int argc, char** argv) {
    const int linesPerThread = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (linesPerThread <= 0) {
        std::fprintf(stderr, "usage: log_lines_bench [lines per thread, more than 0]\n");
        return 2;
    }
    const TQLXLoggerUnit unit;
    const TBenchFolder folder;
    for (const int threads : {1, 4}) {
        const double rate =
            LinesPerSecond(folder.File("lines-" + std::to_string(threads) + ".log"), threads, linesPerThread);
        std::printf("log lines, mutex on, %d thread%s: %.0f lines/s\n", threads, threads == 1 ? "" : "s",
                    rate);
    }
    return 0;
}
