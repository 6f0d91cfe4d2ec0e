#include <benchmark/benchmark.h>
#include <signal.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "logger/QLXLogger.h"
#include "platform/text/AnsiText.h"

namespace {

namespace fs = std::filesystem;

const std::string kMessage = "Запись добавлена: ТРК 3, 14:05:31, 41.50 л";
constexpr int kProcessLines = 2000;

// A scratch folder for the logs of one run; the errors log goes there too.
struct BenchFolder {
    std::string path;
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "loggerbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern + "/";
        setenv("TMPDIR", path.c_str(), 1);
    }
    ~BenchFolder() {
        // The named mutexes of the logs carry the folder's lower-cased name.
        const std::string key = AnsiLowerCase(fs::path(path).parent_path().filename().string());
        for (const auto& entry : fs::directory_iterator("/dev/shm")) {
            const std::string name = entry.path().filename().string();
            if (name.find(key) != std::string::npos) shm_unlink(("/" + name).c_str());
        }
        fs::remove_all(path);
    }
};

BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

// A logger with the mutex on and no size limit, so that only the line path is measured.
std::unique_ptr<TQLXLogger> MakeLogger(const std::string& name) {
    auto logger = std::make_unique<TQLXLogger>(Folder().path + name);
    logger->FMaxSize = 0;
    return logger;
}

void BM_QLXLogger(benchmark::State& state) {
    static std::unique_ptr<TQLXLogger> logger;
    if (state.thread_index() == 0) logger = MakeLogger("qlx-" + std::to_string(state.threads()) + ".log");
    for (auto _ : state) logger->Log(kMessage, lkInfo);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QLXLogger)->Threads(1)->Threads(4)->UseRealTime();

void BM_Spdlog(benchmark::State& state) {
    static std::shared_ptr<spdlog::logger> logger;
    if (state.thread_index() == 0) {
        spdlog::drop_all();
        logger =
            spdlog::basic_logger_mt("spd", Folder().path + "spd-" + std::to_string(state.threads()) + ".log");
        logger->flush_on(spdlog::level::trace);
    }
    for (auto _ : state) logger->info(kMessage);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Spdlog)->Threads(1)->Threads(4)->UseRealTime();

// Lines while another process keeps the log's named mutex (it stopped itself while holding it):
// after the one wait of LogMutexTimeout (shortened here), every line only tries the mutex and is
// appended without it.
void BM_QLXLoggerStalledMutex(benchmark::State& state) {
    const std::string name = "qlx-stalled.log";
    auto logger = MakeLogger(name);
    int ready[2];
    if (pipe(ready) != 0) std::abort();
    const pid_t holder = fork();
    if (holder == 0) {
        TQLXLogger own(Folder().path + name);
        own.FFeedWindow = 1;
        own.FFeedPost = [&](HWND, std::uint32_t) {
            char c = 1;
            if (write(ready[1], &c, 1) != 1) _exit(3);
            raise(SIGSTOP);
        };
        own.Log("holder", lkInfo);
        _exit(0);
    }
    char c = 0;
    if (read(ready[0], &c, 1) != 1) std::abort();
    const std::int32_t oldTimeout = LogMutexTimeout;
    LogMutexTimeout = 50;
    logger->Log(kMessage, lkInfo);  // the one wait
    for (auto _ : state) logger->Log(kMessage, lkInfo);
    LogMutexTimeout = oldTimeout;
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QLXLoggerStalledMutex)->UseRealTime();

// Two processes writing to one file at once: each iteration forks a child, both write their lines.
template <typename WriteLines>
void TwoProcesses(benchmark::State& state, WriteLines writeLines) {
    for (auto _ : state) {
        pid_t child = fork();
        if (child == 0) {
            writeLines();
            _exit(0);
        }
        writeLines();
        int status = 0;
        waitpid(child, &status, 0);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kProcessLines);
}

void BM_QLXLoggerTwoProcesses(benchmark::State& state) {
    const std::string file = Folder().path + "qlx-processes.log";
    TwoProcesses(state, [&] {
        auto logger = MakeLogger("qlx-processes.log");
        for (int i = 0; i < kProcessLines; ++i) logger->Log(kMessage, lkInfo);
    });
}
BENCHMARK(BM_QLXLoggerTwoProcesses)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SpdlogTwoProcesses(benchmark::State& state) {
    TwoProcesses(state, [&] {
        spdlog::drop_all();
        auto logger = spdlog::basic_logger_mt("spd", Folder().path + "spd-processes.log");
        logger->flush_on(spdlog::level::trace);
        for (int i = 0; i < kProcessLines; ++i) logger->info(kMessage);
    });
}
BENCHMARK(BM_SpdlogTwoProcesses)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Folder();
    QLXLoggerUnitInitialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QLXLoggerUnitFinalize();
    return 0;
}
