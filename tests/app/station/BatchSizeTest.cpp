#include <gtest/gtest.h>

#include <chrono>

#include "app/station/BatchSize.h"

using namespace std::chrono_literals;

// The first rows go one a batch; then a very quick batch quadruples the size, a quick one doubles it,
// up to the most; a slow one halves it, and a limit of the server caps it.
TEST(BatchSizeTest, SingleRowsFirstThenTheBatchFollowsItsTime) {
    TBatchSize size(256, 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(size.InFirstSingleRows());
        EXPECT_EQ(size.Rows(), 1);
        size.Answered(1, 20ms);
    }
    EXPECT_FALSE(size.InFirstSingleRows());
    const struct {
        std::chrono::milliseconds elapsed;
        int rowsAfter;
    } steps[] = {{20ms, 64}, {100ms, 128}, {20ms, 256}, {20ms, 256}, {400ms, 128}, {200ms, 128}, {400ms, 64}};
    EXPECT_EQ(size.Rows(), TBatchSize::kFirstBatchRows);
    for (const auto& step : steps) {
        size.Answered(size.Rows(), step.elapsed);
        EXPECT_EQ(size.Rows(), step.rowsAfter) << step.elapsed.count();
    }
    size.Limit(3);
    EXPECT_EQ(size.Rows(), 3);
    EXPECT_EQ(size.MostRows(), 3);
    size.Answered(3, 20ms);
    EXPECT_EQ(size.Rows(), 3);
}

// A short last batch says nothing of how long a full one takes: the size stays.
TEST(BatchSizeTest, AShortBatchDoesNotGrowTheSize) {
    TBatchSize size(64, 0);
    EXPECT_EQ(size.Rows(), 64);
    size.Answered(64, 400ms);
    EXPECT_EQ(size.Rows(), 32);
    size.Answered(5, 1ms);
    EXPECT_EQ(size.Rows(), 32);
}
