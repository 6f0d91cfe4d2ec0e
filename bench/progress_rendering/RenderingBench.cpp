#include <benchmark/benchmark.h>

#include "platform/graphics/GraphicsInit.h"
#include "tests/progress/support/ProgressViewerAccess.h"

namespace {

using Access = ProgressViewerAccess;

// A viewer with the lines of a restoration run in the middle of its scan.
std::unique_ptr<TProgressViewer> RunViewer(bool percentMode) {
    InitializeGraphics();
    auto viewer = Access::Make("Обработка базы данных", percentMode, true);
    viewer->SetString(10, "1) Запрос к базе данных", 1, true, 0x8000, 1, 12, "");
    viewer->SetString(20, "2) Загрузка выбранных записей", 1, true, 0x8000, 1, 12, "");
    viewer->SetString(30, "3) Проверено записей 1234 из 5000", 1, true, 0x8000, 1, 12, "");
    viewer->SetString(40, "   Вставлено записей: 17", 1, true, 0xFF, 1, 12, "");
    Access::Layout(*viewer);
    return viewer;
}

// One frame; the window thread draws one every 50 ms.
void BM_RenderFrame(benchmark::State& state) {
    auto viewer = RunViewer(state.range(0) != 0);
    viewer->SetPosition(42.5);
    for (auto _ : state) Access::Frame(*viewer);
}
BENCHMARK(BM_RenderFrame)->Arg(1)->Arg(0)->ArgName("percent")->Unit(benchmark::kMicrosecond);

// One layout of the nine lines and the background, after every change of the lines.
void BM_LayoutLines(benchmark::State& state) {
    auto viewer = RunViewer(true);
    int count = 0;
    for (auto _ : state) {
        viewer->SetString(30, "3) Проверено записей " + std::to_string(++count) + " из 5000", 1, true, 0x8000,
                          1, 12, "");
        Access::Layout(*viewer);
    }
}
BENCHMARK(BM_LayoutLines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
