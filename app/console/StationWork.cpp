#include "app/console/StationWork.h"

#include "app/console/ConsoleBoxes.h"
#include "app/console/ConsoleProgress.h"
#include "app/console/CsvReport.h"
#include "app/console/FoundRows.h"
#include "app/console/InterruptFlag.h"
#include "app/console/ProgressLine.h"
#include "app/run/RefusedRows.h"
#include "app/run/RestorationGuard.h"
#include "app/run/RestorationRun.h"
#include "app/run/StationComponents.h"
#include "platform/db/IBErrorCauses.h"
#include "platform/format/Format.h"
#include "progress/ProgressViewer.h"

namespace {

// Worst first: 1, the interruption, 4, 5, 3, 0.
int Rank(int status) {
    switch (status) {
        case kExitFailure:
            return 5;
        case kExitHangUp:
        case kExitInterrupted:
        case kExitTerminated:
            return 4;
        case kExitRefused:
            return 3;
        case kExitBusy:
            return 2;
        case kExitNotSaved:
            return 1;
        default:
            return 0;
    }
}

// The status of a run that ended without a failure: rows the server refused make it 4 at least,
// whether the others were saved or not.
int FinishedStatus(const TFoundRows& rows, bool saved) {
    int status = kExitDone;
    if (!saved && TInterruptFlag::Raised())
        status = TInterruptFlag::ExitStatus();
    else if (!saved && rows.Found() > 0)
        status = kExitNotSaved;
    return rows.Refused() > 0 ? WorseExitStatus(status, kExitRefused) : status;
}

// A `restore` that can never be confirmed (no --yes, no terminal) saves nothing, as a check.
bool MaySave(const TConsolePolicy& policy) {
    return policy.Command == TConsoleCommand::Restore && (policy.Yes || policy.Terminal);
}

// Whether the station's work came to an end of its own: a failure, or a run that gave way to
// another restoration, did nothing worth a report.
bool Ended(const TStationOutcome& outcome) {
    return outcome.ExitStatus != kExitFailure && outcome.ExitStatus != kExitBusy;
}

}  // namespace

int WorseExitStatus(int a, int b) {
    return Rank(a) >= Rank(b) ? a : b;
}

TStationOutcome WorkStation(const TStationTarget& target, const TStationJob& job) {
    TStationOutcome outcome;
    outcome.Started = true;
    TFoundRows rows(job.Policy.Print && job.Policy.Table, job.Report != nullptr);
    TConsoleBoxes boxes(job.Policy, rows, *job.Line);
    TRunTally tally;
    try {
        TStationComponents components;
        TRestorationRun run(components, boxes, *job.Log,
                            ConsoleProgressFactory(*job.Line, job.Source, tally));
        run.SetRowSink([&rows](const TTideLogRow& row) { rows.Add(row); });
        TRunInputs inputs{target.Database, target.Host, target.Port, job.Password};
        inputs.Restoring = MaySave(job.Policy);
        run.Execute(inputs);
        outcome.ExitStatus = FinishedStatus(rows, boxes.SaveConfirmed());
        if (boxes.SaveConfirmed()) outcome.Restored = run.InsertedCount();
    } catch (const ERowsRefused& refused) {
        // No box was shown: the rows found, each refused, come before the failure.
        boxes.PrintFound();
        outcome.ExitStatus = TInterruptFlag::Raised() ? TInterruptFlag::ExitStatus() : kExitRefused;
        outcome.Message = refused.what();
    } catch (const ERestorationBusy& busy) {
        outcome.ExitStatus = kExitBusy;
        outcome.Message = busy.what();
    } catch (const EProgressCancelByUser& cancel) {
        outcome.ExitStatus = TInterruptFlag::ExitStatus();
        outcome.Message = cancel.what();
    } catch (const std::exception& failure) {
        outcome.ExitStatus = TInterruptFlag::Raised() ? TInterruptFlag::ExitStatus() : kExitFailure;
        outcome.Message = ExplainedMessage(failure);
    }
    job.Line->Clear();
    outcome.EventsRead = tally.EventsRead;
    outcome.Missing = rows.Found();
    outcome.Refused = rows.Refused();
    if (job.Report)
        job.Report->AddStation(job.Position,
                               {target.Name(), rows.TakeReportRows(), outcome.Restored > 0, Ended(outcome)});
    return outcome;
}

std::string SavedRowsLine(const TStationOutcome& outcome) {
    // A commit happens only when the server took at least one row.
    if (outcome.Restored > 0) return Format("Сохранено записей: %d", {outcome.Restored});
    if (outcome.ExitStatus == kExitDone && outcome.Missing == 0) return {};
    return "Изменения не сохранены";
}
