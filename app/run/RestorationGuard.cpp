/*
 * Decides whether this run may restore the database by reading the server's list of attachments.
 * Each pass of RequireSoleRestoration takes a fresh look, hands our id and the rows found to
 * JudgeRestorations, and then returns, throws or looks again. Nothing is kept between passes but
 * the deadline, so each verdict rests on the latest look alone.
 */
#include "app/run/RestorationGuard.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/run/RestorationMark.h"
#include "app/run/detail/RestorationTurn.h"
#include "platform/db/IBDataSet.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBTransaction.h"
#include "platform/format/Format.h"

using detail::TRestorationTurn;
using detail::TRestoringAttachment;

namespace {

constexpr auto kYoungerRunsWait = std::chrono::seconds(3);
constexpr auto kLookAgainAfter = std::chrono::milliseconds(50);

constexpr const char* kBusyText = "Базу данных уже восстанавливает другая программа (%s). Повторите позже.";
constexpr const char* kOwnMarkMissingText =
    "Сервер не показывает другим программам, что это подключение восстанавливает базу данных, "
    "поэтому восстановление не начато";

// The restoring attachments and our own one; the mark's prefix is a constant of the program.
// Only columns that servers since Firebird 2.1 have (MON$REMOTE_HOST came with 3.0).
std::string AttachmentsSql() {
    // Our own row is asked for by its id as well as by the prefix, so it does not depend on the
    // mark being visible. OWN_ID repeats in every row, which lets one select bring both our id and
    // the others.
    return "SELECT a.MON$ATTACHMENT_ID, a.MON$REMOTE_PROCESS, a.MON$REMOTE_ADDRESS, a.MON$REMOTE_PID,"
           " a.MON$TIMESTAMP, CURRENT_CONNECTION AS OWN_ID"
           " FROM MON$ATTACHMENTS a"
           " WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION OR a.MON$REMOTE_PROCESS STARTING WITH '" +
           std::string(kRestorationMarkPrefix) + "'";
}

struct TLook {
    std::int64_t OwnId = 0;
    std::vector<TRestoringAttachment> Attachments;
};

TRestoringAttachment AttachmentOf(const TIBDataSet& row) {
    TRestoringAttachment attachment;
    attachment.Id = row.FieldByName("MON$ATTACHMENT_ID").AsInt64();
    attachment.ProcessName = row.FieldByName("MON$REMOTE_PROCESS").AsString();
    attachment.Address = row.FieldByName("MON$REMOTE_ADDRESS").AsString();
    attachment.RemotePid = row.FieldByName("MON$REMOTE_PID").AsInteger();
    attachment.Since = row.FieldByName("MON$TIMESTAMP").AsDateTime();
    return attachment;
}

// One monitoring snapshot, in a read-only transaction that ends with the look.
TLook LookAtAttachments(TIBDatabase& database) {
    TIBTransaction snapshot;
    snapshot.SetDefaultDatabase(&database);
    for (const char* parameter : {"read", "read_committed", "rec_version", "nowait"})
        snapshot.Params().Add(parameter);
    snapshot.StartTransaction();
    // Declared after the transaction it uses, so that it is destroyed first when a call below
    // throws.
    TIBDataSet attachments;
    attachments.SetDatabase(&database);
    attachments.SetTransaction(&snapshot);
    attachments.SetSelectSQL(AttachmentsSql());
    TLook look;
    for (attachments.Open(), attachments.FetchAll(); !attachments.Eof(); attachments.Next()) {
        // The same value in every row; without rows OwnId stays 0.
        look.OwnId = attachments.FieldByName("OWN_ID").AsInt64();
        look.Attachments.push_back(AttachmentOf(attachments));
    }
    attachments.Close();
    snapshot.Commit();
    return look;
}

// Serves both ways of giving way: at once to an older run, and at the deadline to a younger one
// that is still there.
ERestorationBusy Busy(const TRestoringAttachment& other) {
    return ERestorationBusy(Format(kBusyText, {detail::DescribeRestoration(other)}));
}

}  // namespace

void RequireSoleRestoration(TIBDatabase& database, const std::function<void()>& whileWaiting) {
    // A steady clock, so a change of the system time neither shortens nor stretches the wait.
    const auto deadline = std::chrono::steady_clock::now() + kYoungerRunsWait;
    while (true) {
        const TLook look = LookAtAttachments(database);
        const detail::TRestorationJudgement judgement =
            detail::JudgeRestorations(look.OwnId, look.Attachments);
        switch (judgement.Turn) {
            case TRestorationTurn::Ours:
                return;
            case TRestorationTurn::OwnMarkMissing:
                throw Exception(kOwnMarkMissingText);
            case TRestorationTurn::OlderRuns:
                throw Busy(*judgement.Other);
            case TRestorationTurn::YoungerRuns:
                // Leaves the switch only; the loop goes on to the deadline check.
                break;
        }
        // Checked after the look, so at least one look is always judged. A pass that gets here at
        // 2.98 s still sleeps 50 ms and looks once more; if younger runs remain then, it throws.
        if (std::chrono::steady_clock::now() >= deadline) throw Busy(*judgement.Other);
        if (whileWaiting) whileWaiting();
        std::this_thread::sleep_for(kLookAgainAfter);
    }
}
