// How long a window of the program stays unpainted on the screen: from the moment it is
// mapped to the moment the screen shows what the window drew (target: 500 ms). The main window
// is timed at start, the error box after a refused connection (port 1, no server needed).
// Needs DISPLAY. The screen is read with GetImage every few milliseconds; the window's own
// picture comes from the program (RARUDUZ_GRAB_FOLDER) and is compared afterwards.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/e2e/ProgramUnderTest.h"
#include "tests/e2e/XWindows.h"

namespace {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct TFrame {
    TClock::time_point At;
    TRgbImage Seen;
};

std::filesystem::path NewestGrab(const std::filesystem::path& folder, const std::string& title) {
    std::filesystem::path newest;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > title.size() + 4 && name.ends_with("-" + title + ".png") && entry.path() > newest)
            newest = entry.path();
    }
    return newest;
}

// Waits for the window titled `title`, reads its place on the screen until the program has
// saved its picture and a few moments more, and returns the time from the map to the first
// reading that shows the picture; a negative time when none did.
double MapToPaint(TXWindows& x, const std::filesystem::path& grabs, const std::string& title) {
    std::optional<std::uint32_t> window;
    const auto deadline = TClock::now() + 60s;
    while (!(window = x.Find(title))) {
        if (TClock::now() > deadline) return -1;
        std::this_thread::sleep_for(1ms);
    }
    const auto mapped = TClock::now();
    std::vector<TFrame> frames;
    while (TClock::now() - mapped < 3s) {
        if (const auto place = x.Geometry(*window)) frames.push_back({TClock::now(), x.ReadScreen(*place)});
        if (!NewestGrab(grabs, title).empty() && TClock::now() - mapped > 1s) break;
        std::this_thread::sleep_for(5ms);
    }
    const TRgbImage drawn = ReadPicture(NewestGrab(grabs, title));
    for (const auto& frame : frames) {
        if (Likeness(frame.Seen, drawn) >= 0.95 && frame.Seen.DistinctColours() >= 8)
            return std::chrono::duration<double>(frame.At - mapped).count();
    }
    return -1;
}

void Measure(benchmark::State& state, bool errorBox) {
    TXWindows x;
    for (auto _ : state) {
        TProgramUnderTest program(RARUDUZ_EXECUTABLE);
        const auto grabs = program.Folder() / "grabs";
        std::filesystem::create_directory(grabs);
        program.SetEnvironment("RARUDUZ_GRAB_FOLDER", grabs.string());
        program.Start();
        double seconds = MapToPaint(x, grabs, "Исправление базы данных TULVO");
        if (errorBox && seconds >= 0) {
            const auto main = x.Find("Исправление базы данных TULVO");
            const std::string id = std::to_string(*main);
            RunCommand({"xdotool", "windowfocus", "--sync", id, "mousemove", "--window", id, "290", "81",
                        "click", "1", "key", "ctrl+a", "BackSpace", "type", "1"});
            RunCommand({"xdotool", "key", "Return"});
            seconds = MapToPaint(x, grabs, "Raruduzuz");
        }
        if (seconds < 0) {
            state.SkipWithError("the screen never showed the window as it drew itself");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_MainWindowMapToPaint(benchmark::State& state) {
    Measure(state, false);
}
void BM_ErrorBoxMapToPaint(benchmark::State& state) {
    Measure(state, true);
}

BENCHMARK(BM_MainWindowMapToPaint)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ErrorBoxMapToPaint)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
