// Opening and fetching the station select through the database components,
// beside isql-fb running the same select with its output thrown away.
//
// Needs the test server's FB_TEST_* variables and a generated database, by
// default $FB_TEST_DBDIR/bench-1m.fdb (RARUDUZ_BENCH_DB names another file):
//   scripts/make-station-db.sh --events 1670000 --other-version 0 bench-1m.fdb
// (about 1,000,000 dispensing events, 2 % of their records missing).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "IsqlRunner.h"
#include "app/station/StationStatements.h"
#include "platform/db/IBDataSet.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBTransaction.h"

namespace {

// Where both benchmarks connect; the connection string takes Firebird's host/port:path form.
struct TBenchDatabase {
    std::string connectionString;
    std::string password;
};

// Reads the environment on the first call and keeps the answer, null included, for the rest of the
// process. RARUDUZ_BENCH_DB wins over FB_TEST_DBDIR, which is needed only without it: a directory
// of /data alone gives /data/bench-1m.fdb.
const TBenchDatabase* BenchDatabase() {
    static const TBenchDatabase* database = []() -> const TBenchDatabase* {
        const char* host = std::getenv("FB_TEST_HOST");
        const char* port = std::getenv("FB_TEST_PORT");
        const char* password = std::getenv("FB_TEST_PASSWORD");
        const char* dir = std::getenv("FB_TEST_DBDIR");
        const char* file = std::getenv("RARUDUZ_BENCH_DB");
        // Must come before the strings are built, since a std::string cannot be made from a null
        // pointer.
        if (!host || !port || !password || (!dir && !file)) return nullptr;
        std::string path = file ? file : std::string(dir) + "/bench-1m.fdb";
        return new TBenchDatabase{std::string(host) + "/" + port + ":" + path, password};
    }();
    return database;
}

// Bytes malloc counts as in use at this moment; unlike the peak below, the figure can fall again.
size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// Linux gives ru_maxrss in KiB, and it does not fall when memory is freed.
long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Connecting happens before the loop, so the measured time covers the transaction, the select, the
// fetch and the closing.
void BM_ComponentsFetchSelect(benchmark::State& state) {
    const TBenchDatabase* target = BenchDatabase();
    if (!target) {
        state.SkipWithError("set FB_TEST_* (scripts/test-firebird.sh) and generate the database first");
        return;
    }
    TIBDatabase db;
    db.SetDatabaseName(target->connectionString);
    db.Params().SetValue("user_name", "SYSDBA");
    db.Params().SetValue("password", target->password);
    db.Open();
    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    for (const char* line : {"read_committed", "rec_version", "nowait"}) tr.Params().Add(line);
    TIBDataSet ds;
    ds.SetDatabase(&db);
    ds.SetTransaction(&tr);
    // Taken once the connection is open, so that memory already used by then is not charged to the
    // rows.
    long peakBefore = PeakResidentKiB();
    for (auto _ : state) {
        tr.StartTransaction();
        size_t heapBefore = HeapInUse();
        ds.SetSelectSQL(SelectEventsSql());
        ds.Open();
        // The heap and the row count are read only after this, because the per-row figures need
        // the whole result held.
        ds.FetchAll();
        size_t heapAfter = HeapInUse();
        double rows = ds.RecordCount();
        state.counters["rows"] = rows;
        state.counters["held_bytes_per_row"] = static_cast<double>(ds.ResultBytes()) / rows;
        state.counters["heap_bytes_per_row"] = static_cast<double>(heapAfter - heapBefore) / rows;
        ds.Close();
        tr.Commit();
    }
    // KiB become bytes, then are divided by the rows of one pass: growth of 200,000 KiB over
    // 1,000,000 rows gives 204.8 bytes per row.
    state.counters["peak_rss_growth_bytes_per_row"] =
        static_cast<double>(PeakResidentKiB() - peakBefore) * 1024 / state.counters["rows"];
}

// Each iteration starts a new isql-fb process, so its start and connection are part of the
// measured time.
void BM_IsqlSelect(benchmark::State& state) {
    const TBenchDatabase* target = BenchDatabase();
    if (!target) {
        state.SkipWithError("set FB_TEST_* (scripts/test-firebird.sh) and generate the database first");
        return;
    }
    std::string script = "/tmp/raruduz-db-bench-" + std::to_string(getpid()) + ".sql";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before isql-fb reads it.
    std::ofstream(script) << SelectEventsSql() << ";\n";
    for (auto _ : state) RunIsqlDiscardingOutput(target->connectionString, target->password, script);
    std::remove(script.c_str());
}

}  // namespace

// The components first, in a fresh process, so that their peak memory is their own.
BENCHMARK(BM_ComponentsFetchSelect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// Real time is used because the work is done in the child and the server, which this process's CPU
// time would miss.
BENCHMARK(BM_IsqlSelect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
