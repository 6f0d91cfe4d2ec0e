// The CPU the progress window costs while a run moves its bar 20 times a second: the process's CPU
// time over a number of seconds (default 10, or the argument), the caller's own work being only
// those 20 calls a second. A plain program, so that the very same code runs on both systems:
// natively on Linux and, cross-built, under Wine on an X display, whose costs are not Windows' own.
//
//   build/release/bench/progress_cpu/progress_cpu_bench
//   scripts/wine-run.sh win64 build/windows/x86_64/bench/progress_cpu/progress_cpu_bench.exe

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/progress_cpu/ProcessCpu.h"
#include "progress/ProgressViewer.h"

namespace {

constexpr int kFramesPerSecond = 20;

int SecondsToMeasure(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    return seconds > 0 ? seconds : 10;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = SecondsToMeasure(argc, argv);
    ProgressViewerUnitInitialize();
    auto viewer = TProgressViewer::Create("Обработка базы данных", true, true);
    viewer->SetString(10, "1) Запрос к базе данных", 1, true, 0x8000, 1, 12, "");
    viewer->SetString(20, "2) Загрузка выбранных записей", 1, true, 0x8000, 1, 12, "");
    // The first layout and the fonts are not the steady cost.
    std::this_thread::sleep_for(std::chrono::seconds(1));

    const double cpuBefore = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const int frames = seconds * kFramesPerSecond;
    for (int frame = 0; frame < frames; ++frame) {
        viewer->SetPosition(100.0 * frame / frames);
        std::this_thread::sleep_until(start +
                                      std::chrono::milliseconds(1000 * (frame + 1) / kFramesPerSecond));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    viewer->Finish();
    viewer.reset();
    ProgressViewerUnitFinalize();
    std::printf("progress window at %d frames/s: %.1f %% of one core (%.2f s CPU in %.1f s)\n",
                kFramesPerSecond, 100.0 * cpu / wall, cpu, wall);
    return 0;
}
