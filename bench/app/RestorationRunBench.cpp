// A whole run (answered OK) on a generated database of 1,000,000 events with 2 % of their
// dispensing records missing, beside the same restoration done by the server alone in one
// EXECUTE BLOCK, timed in the same process on the same database (rolled back). Needs the
// private server of scripts/test-firebird.sh (FB_TEST_*).
//   app_bench [--events N]

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The restoration of the run written for the server: the same select, the same numbering and
// the same row for every event without a record. It runs through isql-fb, since the components
// would take its variables for parameters, and is rolled back.
constexpr const char* kPureSql = R"SQL(EXECUTE BLOCK AS
DECLARE cur_tu INTEGER = 0; DECLARE cur_rec INTEGER = 0;
DECLARE v_tu INTEGER; DECLARE v_rec INTEGER; DECLARE v_t TIMESTAMP; DECLARE v_p1 INTEGER;
DECLARE v_ofc INTEGER; DECLARE v_op INTEGER; DECLARE v_car INTEGER;
BEGIN
  FOR SELECT e.TU_ID, t.TD_TURECID, e.EV_TIME, e.EV_PARAM1, op.OFC_ID, op.OP_ID, car.CAR_ID
      FROM AZSEVENTS e
      LEFT JOIN TULVO tu ON tu.TU_ID = e.TU_ID
      LEFT JOIN USERNUMBERS uno ON (uno.UN_NUM = e.EV_OPNUM)
      LEFT JOIN USERNUMBERS unc ON (unc.UN_NUM = e.EV_CARNUM)
      LEFT JOIN OPERATORS op ON (op.OFC_ID=uno.OFC_ID) AND (op.OP_ID=uno.UN_USERID)
      LEFT JOIN CARS car ON (car.OFC_ID=unc.OFC_ID) AND (car.CAR_ID=unc.UN_USERID)
      LEFT JOIN TIDELOG t ON (e.TU_ID = t.TU_ID) AND
        (t.TD_TIME BETWEEN e.EV_TIME-1/30000.00000000 AND e.EV_TIME+1/30000.00000000) AND
        (t.OP_OFCID = uno.OFC_ID) AND (t.OP_ID = uno.UN_USERID)
      WHERE (e.EV_MSGNUM = 518) AND (TU_VERSION = 2)
      ORDER BY e.TU_ID, e.EV_TIME
      INTO v_tu, v_rec, v_t, v_p1, v_ofc, v_op, v_car
  DO BEGIN
    IF (v_rec IS NULL) THEN BEGIN
      IF (v_tu <> cur_tu) THEN BEGIN cur_tu = v_tu; cur_rec = 0; END
      cur_rec = cur_rec + 1;
      INSERT INTO TIDELOG (TU_ID, TD_TURECID, OP_OFCID, OP_ID, CAR_OFCID, CAR_ID, TD_TIME, GSM_ID, TD_LITERS,
                           TD_TEHTIDE, TRK_NUM, TC_NUM, TD_ISTIDE, TD_UDVES)
      VALUES (:v_tu, :cur_rec, IIF(:v_ofc > 0, :v_ofc, NULL), IIF(:v_op > 0, :v_op, NULL), IIF(:v_ofc > 0, :v_ofc, NULL),
              IIF(:v_car > 0, :v_car, NULL), DATEADD(-EXTRACT(MILLISECOND FROM :v_t) MILLISECOND TO :v_t), 1,
              COALESCE(:v_p1, 0) / 10.0, 0, 1, 1, 1, 0);
    END ELSE BEGIN cur_tu = v_tu; cur_rec = v_rec; END
  END
END)SQL";

double Seconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

double PureSqlSeconds(const TBenchDatabase& db) {
    const auto script =
        std::filesystem::temp_directory_path() / ("app-bench-" + std::to_string(getpid()) + ".sql");
    std::ofstream(script) << "SET TERM ^ ;\n" << kPureSql << "^\nSET TERM ; ^\nROLLBACK;\n";
    // The password goes through the environment, not the command line.
    setenv("ISC_PASSWORD", db.password.c_str(), 1);
    const std::string command = "isql-fb -q -b -user SYSDBA -i '" + script.string() + "' '" + db.host + "/" +
                                db.port + ":" + db.file + "' >/dev/null";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    std::filesystem::remove(script);
    if (status != 0) throw std::runtime_error("the pure-SQL restoration failed");
    return seconds;
}

void BM_WholeRunBesidePureSql(benchmark::State& state) {
    static TQLXLoggerUnit loggerUnit;
    const TBenchDatabase db(MAKE_STATION_DB, "app-bench", gEvents);
    const auto logFolder = std::filesystem::temp_directory_path() / ("app-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(logFolder);
    TQLXLogger log((logFolder / "RaruduzUZ.log").string());
    double pureSql = 0, run = 0;
    std::int32_t inserted = 0;
    for (auto _ : state) {
        pureSql = PureSqlSeconds(db);
        TStationComponents components;
        TOkBoxes boxes;
        TRestorationRun restoration(components, boxes, log,
                                    [](const std::string&) { return std::make_unique<TSilentProgress>(); });
        const auto start = std::chrono::steady_clock::now();
        restoration.Execute({db.file, db.host, db.port, db.password});
        run = Seconds(std::chrono::steady_clock::now() - start);
        inserted = restoration.InsertedCount();
        state.SetIterationTime(run);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["run_s"] = run;
    state.counters["pure_sql_s"] = pureSql;
    state.counters["ratio"] = pureSql > 0 ? run / pureSql : 0;
    state.counters["inserted"] = inserted;
    state.counters["peak_rss_MB"] = usage.ru_maxrss / 1024.0;
    std::filesystem::remove_all(logFolder);
}

}  // namespace

BENCHMARK(BM_WholeRunBesidePureSql)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--events") gEvents = std::atoi(argv[i + 1]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
