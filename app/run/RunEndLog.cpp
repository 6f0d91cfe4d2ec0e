/*
 * Picks the closing log lines of a failed run by the exception's dynamic type; a cancel is logged
 * plainly and ignores addedRowsRolledBack.
 */
#include "app/run/RunEndLog.h"

#include "logger/QLXLogger.h"
#include "platform/db/IBErrorCauses.h"
#include "progress/ProgressViewer.h"

void LogRunEnd(TQLXLogger& log, const std::exception& failure, bool addedRowsRolledBack) {
    if (dynamic_cast<const EProgressCancelByUser*>(&failure)) {
        log.Log(failure.what(), lkPlain);
        log.Log(kAddedRowsNotSaved, lkPlain);
        return;
    }
    log.Log(ExplainedMessage(failure), lkError);
    if (addedRowsRolledBack) log.Log(kAddedRowsNotSaved, lkPlain);
}
