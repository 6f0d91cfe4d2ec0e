#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/run/detail/RestoringAttachment.h"

namespace detail {

// What a restoring run does after one look at the attachments of its database.
enum class TRestorationTurn {
    Ours,            // no other restoring run: go on
    OlderRuns,       // a run that attached earlier restores: give way
    YoungerRuns,     // only runs that attached later: they give way, look again until they are gone
    OwnMarkMissing,  // the server does not show our own mark, so others could not see us: stop
};

struct TRestorationJudgement {
    TRestorationTurn Turn = TRestorationTurn::Ours;
    // The run in the way: the oldest older one, or the oldest younger one.
    std::optional<TRestoringAttachment> Other;
};

// Whose turn it is for the attachment `ownId`, given one snapshot of `attachments`: those
// whose process name is a restoration mark, and our own one, marked or not. Two runs judge one
// another by the same order of attachment ids, so at most one of them goes on.
TRestorationJudgement JudgeRestorations(std::int64_t ownId,
                                        const std::vector<TRestoringAttachment>& attachments);

}  // namespace detail
