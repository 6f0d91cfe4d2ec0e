// `raruduz check` over a distant link: a generated station of 200,000 events (--events N) with 2 %
// of their dispensing records missing, beside the same station with nothing missing, reached
// directly on loopback and through TDelayProxy holding each direction 10 and 25 ms. Each run is
// the console program in a process of its own. The target: at a 20 ms round trip the run with
// rows to restore takes at most 1.3 times the run with nothing to restore. Needs the private
// server of scripts/test-firebird.sh (FB_TEST_*).
//   check_link_bench [--events N]
//   RARUDUZ_BENCH_CONSOLE=/path/to/other/raruduz check_link_bench   (another build, to compare)

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/link/DelayProxy.h"
#include "bench/support/RunBenchSupport.h"

namespace {

using runbench::Env;

int gEvents = 200000;

// A generated station with `missing` percent of its records missing, made once, removed at exit.
struct TStation {
    std::string file;
    TStation(const std::string& stem, int missing)
        : file(Env("FB_TEST_DBDIR") + "/" + stem + "-" + std::to_string(getpid()) + ".fdb") {
        const std::string command = std::string(MAKE_STATION_DB) + " --events " + std::to_string(gEvents) +
                                    " --missing " + std::to_string(missing) + " --unmapped 0 --replace '" +
                                    file + "' >/dev/null";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot generate " + file);
    }
    ~TStation() { std::filesystem::remove(file); }
};

const TStation& Station(int missing) {
    static std::map<int, std::unique_ptr<TStation>> stations;
    auto& station = stations[missing];
    if (!station)
        station = std::make_unique<TStation>("check-link-bench-" + std::to_string(missing), missing);
    return *station;
}

// The console program measured: this build's, or another build's (RARUDUZ_BENCH_CONSOLE), to compare.
const char* ConsoleExecutable() {
    const char* other = std::getenv("RARUDUZ_BENCH_CONSOLE");
    return other != nullptr && *other != '\0' ? other : RARUDUZ_CONSOLE_EXECUTABLE;
}

// `raruduz check` of `file` through `port` on loopback; its wall time. Rows found and not saved
// (status 3) are what a check of a station with rows missing ends with.
double CheckRun(const std::string& file, std::uint16_t port) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("ISC_PASSWORD", Env("FB_TEST_PASSWORD").c_str(), 1);
        if (!freopen("/dev/null", "w", stdout)) _exit(1);
        execl(ConsoleExecutable(), "raruduz", "check", "--quiet", "--host", "127.0.0.1", "--port",
              std::to_string(port).c_str(), file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3))
        throw std::runtime_error("a benchmarked check failed");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Arguments: the delay of each direction in ms (0: straight to the server), the percent missing.
void BM_CheckOverLink(benchmark::State& state) {
    const auto delay = std::chrono::milliseconds(state.range(0));
    const TStation& station = Station(static_cast<int>(state.range(1)));
    const auto serverPort = static_cast<std::uint16_t>(std::stoi(Env("FB_TEST_PORT")));
    std::unique_ptr<TDelayProxy> proxy;
    if (delay.count() > 0) proxy = std::make_unique<TDelayProxy>(Env("FB_TEST_HOST"), serverPort, delay);
    const std::uint16_t port = proxy ? proxy->Port() : serverPort;
    for (auto _ : state) state.SetIterationTime(CheckRun(station.file, port));
    state.counters["events"] = gEvents;
    state.counters["delay_each_way_ms"] = static_cast<double>(delay.count());
    state.counters["missing_pct"] = static_cast<double>(state.range(1));
}

}  // namespace

BENCHMARK(BM_CheckOverLink)
    ->ArgsProduct({{0, 10, 25}, {0, 2}})
    ->ArgNames({"delay_ms", "missing_pct"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--events") gEvents = std::atoi(argv[i + 1]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
