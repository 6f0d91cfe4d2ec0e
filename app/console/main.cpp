// The console's entry: reads the command line, takes Ctrl+C and the requests to end (SIGTERM and
// SIGHUP; on Windows a closed console and the session's end) before any connection, opens the
// window's log where the window keeps it, and checks or restores one station or a list of them.

#include <memory>
#include <sstream>

#include "app/console/ConsoleOptions.h"
#include "app/console/ConsoleOutput.h"
#include "app/console/ConsolePassword.h"
#include "app/console/CsvReport.h"
#include "app/console/HostAddresses.h"
#include "app/console/InterruptFlag.h"
#include "app/console/ProgressLine.h"
#include "app/console/StandardStreams.h"
#include "app/console/StationDuplicates.h"
#include "app/console/StationsRun.h"
#include "app/install/CommandLine.h"
#include "app/install/LogLocation.h"
#include "app/install/ProgramArguments.h"
#include "logger/QLXLogger.h"
#include "platform/db/IBClientLocale.h"

namespace {

// One line of the program's own on standard error.
void Complain(const std::string& text) {
    WriteStandardError("raruduz: " + text + "\n");
}

// One station: its table and messages on standard output, its failure on standard error, and
// last what became of its rows.
int WorkOneStation(const TConsoleOptions& options, const TStationJob& job) {
    const TStationOutcome outcome = WorkStation({options.Host, options.Port, options.Database}, job);
    if (!outcome.Message.empty()) Complain(outcome.Message);
    if (const std::string saved = SavedRowsLine(outcome); !saved.empty()) WriteStandardOutput(saved + "\n");
    return outcome.ExitStatus;
}

// The list, refused before anything connects when a line is wrong or two name one database.
std::vector<TStationTarget> StationList(const std::string& fileName) {
    std::vector<TStationTarget> stations = ReadStationList(fileName);
    RefuseRepeatedStations(stations, HostAddresses);
    return stations;
}

int Work(const TConsoleOptions& options, TQLXLogger& log, const std::string& logFileName) {
    const TInstallEnvironment environment = CurrentInstallEnvironment();
    const bool manyStations = !options.Stations.empty();
    const std::vector<TStationTarget> stations =
        manyStations ? StationList(options.Stations) : std::vector<TStationTarget>{};
    std::unique_ptr<TCsvReport> report =
        options.Report.empty() ? nullptr : std::make_unique<TCsvReport>(options.Report, manyStations);
    TProgressLine line(TProgressLine::ModeOf(options.Quiet));
    TStationJob job;
    // A restoration saved without asking, as scripts make it, needs no table: the count and the
    // report say what was saved.
    const bool table = options.Command == TConsoleCommand::Check || !options.Yes;
    job.Policy = {options.Command, options.Yes, StandardInputIsTerminal(), !manyStations, table};
    job.Password = ConsoleDatabasePassword(options.AskPassword, environment);
    // A signal at the password prompt ends the program before it connects anywhere.
    if (TInterruptFlag::Raised()) {
        Complain(TInterruptFlag::Reason());
        return TInterruptFlag::ExitStatus();
    }
    job.Log = &log;
    job.Line = &line;
    job.Report = report.get();
    const int status =
        manyStations ? WorkStations(stations, options.Jobs, job, logFileName) : WorkOneStation(options, job);
    // A run that failed as a whole leaves the report of the one before it.
    if (report && !report->Finish()) {
        const std::string message =
            "Отчёт " + options.Report + " не записан: ни одна станция не обработана до конца";
        Complain(message);
        log.Log(message, lkError);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    ProtectStandardStreams();
    UseUtf8CharacterType();
    TConsoleOptions options;
    std::ostringstream help, usage;
    const auto exitCode = ParseConsoleOptions(ProgramArguments(argc, argv),
                                              LogFilePath(CurrentInstallEnvironment()), options, help, usage);
    WriteStandardOutput(help.str());
    WriteStandardError(usage.str());
    if (exitCode) return *exitCode;
    if (options.AskPassword && !CanAskPassword()) {
        Complain(kNoTerminalForPassword);
        return kUsageExitCode;
    }
    const TInterruptFlag interrupt;
    try {
        const TQLXLoggerUnit loggerUnit;
        const std::string logFileName = PrepareLogFile(CurrentInstallEnvironment());
        TQLXLogger log(logFileName);
        log.Log("", lkPlain);
        log.Log("Программа запущенна", lkPlain);
        int status = kExitFailure;
        try {
            status = Work(options, log, logFileName);
        } catch (const std::exception& failure) {
            // A wrong list or a report that cannot be written: the log keeps the failure too, since
            // a scheduled run leaves no other trace.
            Complain(failure.what());
            log.Log(failure.what(), lkError);
        }
        log.Log("Выход из программы", lkPlain);
        return status;
    } catch (const std::exception& failure) {
        Complain(failure.what());
        return kExitFailure;
    }
}
