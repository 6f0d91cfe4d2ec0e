// How soon a cancel ends a run while the select's rows arrive: on a generated database of
// 1,000,000 events the user cancels once 200,000 rows are read; the time from the cancel to the
// run's end (rolled back and disconnected) beside the time the whole fetch takes, which is how
// long a cancel used to wait. Needs the private server of scripts/test-firebird.sh (FB_TEST_*).
//   app_cancel_bench [--events N]

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/run/RestorationRun.h"
#include "app/run/StationComponents.h"
#include "app/station/StationStatements.h"
#include "bench/support/RunBenchSupport.h"
#include "logger/QLXLogger.h"
#include "progress/ProgressViewer.h"

namespace {

using runbench::TBenchDatabase;
using runbench::TOkBoxes;
using Clock = std::chrono::steady_clock;

int gEvents = 1000000;
constexpr int kCancelAtRows = 200000;
constexpr const char* kFetchLine = "2) Загрузка выбранных записей: ";

// A viewer whose user cancels once line 20 counts kCancelAtRows rows, noting when.
class TCancellingProgress : public TRunProgress {
public:
    explicit TCancellingProgress(Clock::time_point& cancelledAt) : FCancelledAt(cancelledAt) {}
    void SetString(std::int32_t id, const std::string& text, std::uint8_t, bool, std::uint32_t, std::uint8_t,
                   std::int32_t, const std::string&) override {
        if (id != 20 || text.rfind(kFetchLine, 0) != 0 || FCancelled.load()) return;
        if (std::stoi(text.substr(std::string(kFetchLine).size())) < kCancelAtRows) return;
        FCancelledAt = Clock::now();
        FCancelled.store(true);
    }
    void SetPosition(double) override {}
    void CheckCancel() override {
        if (FCancelled.load()) throw EProgressCancelByUser("Прервано пользователем!");
    }
    bool CancelRequested() const noexcept override { return FCancelled.load(); }
    void Finish() override {}

private:
    Clock::time_point& FCancelledAt;
    std::atomic<bool> FCancelled{false};
};

double Milliseconds(Clock::duration elapsed) {
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

void BM_CancelWhileTheRowsArrive(benchmark::State& state) {
    static TQLXLoggerUnit loggerUnit;
    const TBenchDatabase db(MAKE_STATION_DB, "cancel-bench", gEvents);
    const auto logFolder =
        std::filesystem::temp_directory_path() / ("cancel-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(logFolder);
    TQLXLogger log((logFolder / "RaruduzUZ.log").string());
    double cancelToEnd = 0;
    for (auto _ : state) {
        TStationComponents components;
        TOkBoxes boxes;
        Clock::time_point cancelledAt;
        TRestorationRun run(components, boxes, log, [&cancelledAt](const std::string&) {
            return std::make_unique<TCancellingProgress>(cancelledAt);
        });
        try {
            run.Execute({db.file, db.host, db.port, db.password});
            state.SkipWithError("the run was not cancelled");
            return;
        } catch (const EProgressCancelByUser&) {
            cancelToEnd = Milliseconds(Clock::now() - cancelledAt);
        }
        state.SetIterationTime(cancelToEnd / 1000);
    }
    // The whole fetch, as a cancel used to wait for it.
    TStationComponents components;
    components.Database.SetDatabaseName(db.host + "/" + db.port + ":" + db.file);
    components.Database.Params().SetValue("user_name", "SYSDBA");
    components.Database.Params().SetValue("password", db.password);
    components.Database.Open();
    components.TranWrite.StartTransaction();
    components.dsRead.SetSelectSQL(SelectEventsSql());
    const auto start = Clock::now();
    components.dsRead.Open();
    components.dsRead.FetchAll();
    state.counters["fetch_all_ms"] = Milliseconds(Clock::now() - start);
    state.counters["rows"] = components.dsRead.RecordCount();
    state.counters["cancel_to_end_ms"] = cancelToEnd;
    components.Database.Close();
    std::filesystem::remove_all(logFolder);
}

}  // namespace

BENCHMARK(BM_CancelWhileTheRowsArrive)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--events") gEvents = std::atoi(argv[i + 1]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
