// `raruduz restore --yes --quiet` beside the window's whole run answered OK (as app_bench makes it)
// on two databases generated alike, 1,000,000 events with 2 % of their dispensing records missing
// by default. Each runs in a child process of its own, so that its time and peak memory are its
// own. The target: the console takes at most 1.05 times as long and no more memory. Needs the
// private server of scripts/test-firebird.sh (FB_TEST_*).
//   console_bench [--events N]

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/run/RestorationRun.h"
#include "app/run/StationComponents.h"
#include "bench/support/RunBenchSupport.h"
#include "logger/QLXLogger.h"

namespace {

using runbench::Env;
using runbench::TBenchDatabase;
using runbench::TOkBoxes;
using runbench::TSilentProgress;

int gEvents = 1000000;

// A private folder for a log, removed at the end.
struct TScratch {
    std::filesystem::path folder;
    explicit TScratch(const std::string& stem)
        : folder(std::filesystem::temp_directory_path() /
                 ("console-bench-" + stem + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder);
    }
    ~TScratch() { std::filesystem::remove_all(folder); }
};

struct TChildFigures {
    double seconds = 0;
    double peakMB = 0;
};

// Waits for `pid`; its wall time since `start` and its peak resident memory.
TChildFigures Reap(pid_t pid, std::chrono::steady_clock::time_point start) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("a benchmarked run failed");
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            usage.ru_maxrss / 1024.0};
}

// The window's run as the program makes it, in this process: what a child started with
// kWholeRunChild does (database file and log file after it; the server from FB_TEST_*).
int WholeRunHere(const std::string& file, const std::string& logFile) {
    try {
        TQLXLoggerUnit loggerUnit;
        TQLXLogger log(logFile);
        TStationComponents components;
        TOkBoxes boxes;
        TRestorationRun run(components, boxes, log,
                            [](const std::string&) { return std::make_unique<TSilentProgress>(); });
        run.Execute({file, Env("FB_TEST_HOST"), Env("FB_TEST_PORT"), Env("FB_TEST_PASSWORD")});
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

constexpr const char* kWholeRunChild = "--whole-run-child";

// The window's run in a fresh process of its own (this executable started anew), so that its
// memory is measured as the console's is.
TChildFigures WholeRun(const TBenchDatabase& db, const TScratch& scratch) {
    const std::string logFile = (scratch.folder / "RaruduzUZ.log").string();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/proc/self/exe", "console_bench", kWholeRunChild, db.file.c_str(), logFile.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return Reap(pid, start);
}

// The console program, copied beside its own log, with the password in its environment.
TChildFigures ConsoleRun(const TBenchDatabase& db, const TScratch& scratch) {
    const auto program = scratch.folder / "raruduz";
    std::filesystem::copy_file(RARUDUZ_CONSOLE_EXECUTABLE, program,
                               std::filesystem::copy_options::overwrite_existing);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("ISC_PASSWORD", db.password.c_str(), 1);
        if (!freopen("/dev/null", "w", stdout)) _exit(1);
        execl(program.c_str(), "raruduz", "restore", "--yes", "--quiet", "--host", db.host.c_str(), "--port",
              db.port.c_str(), db.file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return Reap(pid, start);
}

void BM_ConsoleRestoreBesideWholeRun(benchmark::State& state) {
    const TBenchDatabase forWindow(MAKE_STATION_DB, "console-bench-window", gEvents),
        forConsole(MAKE_STATION_DB, "console-bench-console", gEvents);
    const TScratch windowScratch("window"), consoleScratch("console");
    TChildFigures window, console;
    for (auto _ : state) {
        window = WholeRun(forWindow, windowScratch);
        console = ConsoleRun(forConsole, consoleScratch);
        state.SetIterationTime(console.seconds);
    }
    state.counters["events"] = gEvents;
    state.counters["whole_run_s"] = window.seconds;
    state.counters["console_s"] = console.seconds;
    state.counters["time_ratio"] = window.seconds > 0 ? console.seconds / window.seconds : 0;
    state.counters["whole_run_peak_MB"] = window.peakMB;
    state.counters["console_peak_MB"] = console.peakMB;
}

}  // namespace

BENCHMARK(BM_ConsoleRestoreBesideWholeRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == kWholeRunChild) return WholeRunHere(argv[2], argv[3]);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--events") gEvents = std::atoi(argv[i + 1]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
