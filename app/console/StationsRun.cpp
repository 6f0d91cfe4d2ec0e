/*
 * Works the stations of a list on several threads and turns their outcomes into one table and one
 * exit status. The workers of WorkStations draw indices from a shared counter, and each stores
 * what WorkTaggedStation returns in the slot of its index, so the slots need no lock. Once the
 * threads are joined, the calling thread marks the stations never started, sums up the rest and
 * writes the summary in one call.
 */
#include "app/console/StationsRun.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "app/console/ConsoleOutput.h"
#include "app/console/InterruptFlag.h"
#include "app/console/InterruptionNote.h"
#include "app/run/RestoredRowsTable.h"
#include "logger/QLXLogger.h"
#include "platform/format/Format.h"

namespace {

// A station whose rows the server refused, in part or all: how many, and what became of the others.
std::string RefusedOutcomeText(const TStationOutcome& outcome, TConsoleCommand command) {
    const std::string refused = Format("сервер отказался вставить %d записей", {outcome.Refused});
    if (outcome.Restored > 0) return refused + ", остальные сохранены";
    // A check with 10 rows missing and 4 refused still has 6 to report as gaps; with all 10
    // refused the last text applies.
    if (command == TConsoleCommand::Check && outcome.Missing > outcome.Refused)
        return "есть пропуски, " + refused;
    return refused + ", изменения не сохранены";
}

std::string OutcomeText(const TStationOutcome& outcome, TConsoleCommand command) {
    switch (outcome.ExitStatus) {
        case kExitFailure:
            return "ошибка: " + outcome.Message;
        case kExitHangUp:
        case kExitInterrupted:
        case kExitTerminated:
            // A station left without its turn carries the signal's status too, so only Started
            // tells it from one broken off.
            return outcome.Started ? "прервано" : "не начато";
        case kExitRefused:
            return RefusedOutcomeText(outcome, command);
        case kExitBusy:
            return outcome.Message;
        case kExitNotSaved:
            return command == TConsoleCommand::Check ? "есть пропуски" : "не сохранено";
        default:
            return outcome.Restored > 0 ? "сохранено" : "в порядке";
    }
}

// `job` is taken by value, so that each station sets its own log, tag and position and leaves the
// settings shared by the workers alone.
TStationOutcome WorkTaggedStation(const TStationTarget& station, std::size_t position, TStationJob job,
                                  const std::string& logFileName) {
    TQLXLogger log(logFileName);
    log.FLineTag = station.Name();
    job.Log = &log;
    job.Source = station.Name();
    job.Position = position;
    return WorkStation(station, job);
}

}  // namespace

std::string StationsSummary(const std::vector<TStationTarget>& stations,
                            const std::vector<TStationOutcome>& outcomes, TConsoleCommand command) {
    TTextTable table({"Станция", "Прочитано событий", "Пропущено записей", "Восстановлено", "Итог"},
                     {false, true, true, true, false});
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const TStationOutcome& outcome = outcomes[i];
        // The message of a failure may run over lines; the table keeps one a station.
        std::string result = OutcomeText(outcome, command);
        std::replace_if(
            result.begin(), result.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        table.Add({stations[i].Name(), Format("%d", {outcome.EventsRead}), Format("%d", {outcome.Missing}),
                   Format("%d", {outcome.Restored}), result});
    }
    return table.Text();
}

int WorkStations(const std::vector<TStationTarget>& stations, int jobs, const TStationJob& common,
                 const std::string& logFileName) {
    // Sized before the threads start, so that no slot moves while they write.
    std::vector<TStationOutcome> outcomes(stations.size());
    std::atomic<std::size_t> next{0};
    // After a signal no further station is started; those under way roll back.
    const auto worker = [&] {
        // An index drawn after a signal is dropped unworked; its slot keeps Started false.
        for (std::size_t i = next++; i < stations.size() && !TInterruptFlag::Raised(); i = next++)
            outcomes[i] = WorkTaggedStation(stations[i], i, common, logFileName);
    };
    {
        // std::jthread joins in its destructor, so the end of this block waits for every worker;
        // `outcomes` may be read only after it.
        std::vector<std::jthread> workers;
        // With 5 stations, `jobs` of 0 gives one worker and 8 gives five.
        const auto count =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), stations.size());
        for (std::size_t i = 0; i < count; ++i) workers.emplace_back(worker);
    }
    // The default status is kExitDone, with which a station never started would pass for one in
    // order.
    for (TStationOutcome& outcome : outcomes)
        if (!outcome.Started) outcome.ExitStatus = TInterruptFlag::ExitStatus();
    // Under the table, one line for the rows of every station together.
    TStationOutcome total;
    for (const TStationOutcome& outcome : outcomes) {
        total.Missing += outcome.Missing;
        total.Restored += outcome.Restored;
        // Statuses 0, 3 and 4 add up to 4; a single 1 outweighs all others.
        total.ExitStatus = WorseExitStatus(total.ExitStatus, outcome.ExitStatus);
    }
    std::string summary = StationsSummary(stations, outcomes, common.Policy.Command);
    if (TInterruptFlag::Raised()) summary += InterruptionNote(stations, outcomes);
    if (const std::string saved = SavedRowsLine(total); !saved.empty()) summary += saved + "\n";
    WriteStandardOutput(summary);
    return total.ExitStatus;
}
