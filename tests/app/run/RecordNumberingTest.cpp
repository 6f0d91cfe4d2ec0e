#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "app/run/RecordNumbering.h"
#include "platform/sysutils/Exception.h"

// Along events in order: a known record (number) or a missing one (nothing), and the number
// each missing one gets.
TEST(RecordNumbering, FollowsTheControllersLastKnownRecord) {
    struct TStep {
        int controller;
        std::optional<int> known;
        int expected;
    };
    const TStep steps[] = {
        {1, {}, 1}, {1, {}, 2},  {1, 7, 0},  {1, {}, 8}, {1, {}, 9},  // the first examples
        {2, {}, 1}, {2, 5, 0},   {2, {}, 6},  // a change of controller at a missing event
        {3, 40, 0}, {3, {}, 41},              // ... and at a known record
        {4, {}, 1},
    };
    TRecordNumbering numbering;
    for (const auto& step : steps) {
        if (step.known) {
            numbering.Known(step.controller, *step.known);
        } else {
            EXPECT_EQ(numbering.NextMissing(step.controller), step.expected)
                << "controller " << step.controller;
        }
    }
}

TEST(RecordNumbering, RefusesANumberPastTheLargestRecordNumber) {
    TRecordNumbering numbering;
    numbering.Known(5, std::numeric_limits<std::int32_t>::max() - 1);
    EXPECT_EQ(numbering.NextMissing(5), std::numeric_limits<std::int32_t>::max());
    EXPECT_THROW(numbering.NextMissing(5), Exception);
    // Another controller starts afresh.
    EXPECT_EQ(numbering.NextMissing(6), 1);
}
