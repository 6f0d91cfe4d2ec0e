/*
 * Decides from one snapshot whether a restoring run may go on, by comparing attachment ids. The
 * checks run in a fixed order: own mark, older marked runs, then younger ones, so an older run
 * outweighs a younger.
 */
#include "app/run/detail/RestorationTurn.h"

#include "app/run/RestorationMark.h"

namespace detail {

namespace {

bool Marked(const TRestoringAttachment& attachment) {
    return ReadRestorationMark(attachment.ProcessName).has_value();
}

// The attachment with the lowest id among those `wanted` picks; null when none.
template <typename TWanted>
const TRestoringAttachment* Oldest(const std::vector<TRestoringAttachment>& attachments, TWanted wanted) {
    const TRestoringAttachment* oldest = nullptr;
    for (const TRestoringAttachment& attachment : attachments)
        if (wanted(attachment) && (!oldest || attachment.Id < oldest->Id)) oldest = &attachment;
    return oldest;
}

}  // namespace

TRestorationJudgement JudgeRestorations(std::int64_t ownId,
                                        const std::vector<TRestoringAttachment>& attachments) {
    const TRestoringAttachment* own = Oldest(attachments, [&](const auto& a) { return a.Id == ownId; });
    // An own attachment absent from the snapshot is judged like an unmarked one.
    if (!own || !Marked(*own)) return {TRestorationTurn::OwnMarkMissing, std::nullopt};
    // For own id 17 and marked runs 12, 15 and 20 this gives OlderRuns with 12; with 20 alone, the
    // next check gives YoungerRuns.
    if (const auto* older = Oldest(attachments, [&](const auto& a) { return a.Id < ownId && Marked(a); }))
        return {TRestorationTurn::OlderRuns, *older};
    if (const auto* younger = Oldest(attachments, [&](const auto& a) { return a.Id > ownId && Marked(a); }))
        return {TRestorationTurn::YoungerRuns, *younger};
    return {TRestorationTurn::Ours, std::nullopt};
}

}  // namespace detail
