#include <gtest/gtest.h>

#include <chrono>

#include "app/station/BatchSize.h"

using namespace std::chrono_literals;

// The first rows go one a batch; then a quick batch doubles the size up to the most, a slow one
// halves it, and a limit of the server caps it.
TEST(BatchSizeTest, SingleRowsFirstThenTheBatchFollowsItsTime) {
    TBatchSize size(16, 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(size.InFirstSingleRows());
        EXPECT_EQ(size.Rows(), 1);
        size.Answered(1, 20ms);
    }
    EXPECT_FALSE(size.InFirstSingleRows());
    const struct {
        std::chrono::milliseconds elapsed;
        int rowsAfter;
    } steps[] = {{20ms, 4}, {20ms, 8}, {20ms, 16}, {20ms, 16}, {400ms, 8}, {200ms, 8}, {400ms, 4}};
    EXPECT_EQ(size.Rows(), 2);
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
