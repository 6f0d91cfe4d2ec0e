// Cost of a progress viewer: the CPU time of its window thread while it draws
// 20 frames a second, and the caller's cost of SetString while it runs.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "progress/ProgressViewer.h"

namespace {

// User plus system time of this process's thread named `name`, in seconds; -1 when none.
double ThreadCpuSeconds(const std::string& name) {
    DIR* tasks = opendir("/proc/self/task");
    double seconds = -1;
    while (dirent* entry = tasks != nullptr ? readdir(tasks) : nullptr) {
        const std::string folder = std::string("/proc/self/task/") + entry->d_name;
        std::string comm;
        std::getline(std::ifstream(folder + "/comm"), comm);
        if (comm != name) continue;
        std::string stat;
        std::getline(std::ifstream(folder + "/stat"), stat);
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) utime = std::stol(field);
            if (i == 15) stime = std::stol(field);
        }
        seconds = static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    if (tasks != nullptr) closedir(tasks);
    return seconds;
}

std::unique_ptr<TProgressViewer> RunViewer() {
    auto viewer = TProgressViewer::Create("Обработка базы данных", true, true);
    viewer->SetString(10, "1) Запрос к базе данных", 1, true, 0x8000, 1, 12, "");
    viewer->SetString(20, "2) Загрузка выбранных записей", 1, true, 0x8000, 1, 12, "");
    return viewer;
}

void WindowThreadCpu(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        auto viewer = RunViewer();
        std::this_thread::sleep_for(
            std::chrono::seconds(1));  // first layout and fonts are not the steady cost
        const double before = ThreadCpuSeconds("ProgressWindow");
        const auto start = std::chrono::steady_clock::now();
        for (int second = 0; second < 10; ++second) {
            viewer->SetPosition(second * 10.0);
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = ThreadCpuSeconds("ProgressWindow") - before;
        state.SetIterationTime(wall);
        state.counters["window_thread_cpu_percent"] = 100.0 * cpu / wall;
        viewer->Finish();
    }
}
BENCHMARK(WindowThreadCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void SetStringWhileWindowRuns(benchmark::State& state) {
    auto viewer = RunViewer();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int checked = 0;
    for (auto _ : state) {
        ++checked;
        viewer->SetString(30, "3) Проверено записей " + std::to_string(checked) + " из 100000", 1, true,
                          0x8000, 1, 12, "");
    }
    viewer->Finish();
}
BENCHMARK(SetStringWhileWindowRuns)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Finish on a viewer whose window is up: the stop request, the end of the
// window thread and the removal of the window. The window thread may be in the
// middle of a frame when it comes; two frames (100 ms) is the bound.
void FinishWhileWindowRuns(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto viewer = RunViewer();
        for (int waited = 0; viewer->Window() == 0 && waited < 10000; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (viewer->Window() == 0) {
            state.SkipWithError("no window");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(120));  // mid-run, frames being drawn
        state.ResumeTiming();
        viewer->Finish();
        state.PauseTiming();
        viewer.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FinishWhileWindowRuns)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ProgressViewerUnitInitialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ProgressViewerUnitFinalize();
    return 0;
}
