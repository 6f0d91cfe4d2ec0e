// The console's parts that need no server: the worst exit status, the last line and the preview's
// limit.

#include <gtest/gtest.h>

#include "app/console/StationWork.h"
#include "app/run/RestoredRowsPreview.h"

TEST(WorseExitStatusTest, OrderIsFailureInterruptedBusyNotSavedDone) {
    const int order[] = {kExitFailure, kExitInterrupted, kExitBusy, kExitNotSaved, kExitDone};
    constexpr int kCount = std::size(order);
    for (int i = 0; i < kCount; ++i) {
        for (int j = 0; j < kCount; ++j) {
            EXPECT_EQ(WorseExitStatus(order[i], order[j]), order[std::min(i, j)])
                << order[i] << " " << order[j];
        }
    }
}

TEST(WorseExitStatusTest, EverySignalsStatusRanksAsTheInterruption) {
    for (const int signalStatus : {kExitHangUp, kExitInterrupted, kExitTerminated}) {
        EXPECT_EQ(WorseExitStatus(kExitFailure, signalStatus), kExitFailure);
        EXPECT_EQ(WorseExitStatus(signalStatus, kExitNotSaved), signalStatus);
        EXPECT_EQ(WorseExitStatus(kExitDone, signalStatus), signalStatus);
    }
}

TEST(SavedRowsLineTest, SaysWhatBecameOfTheRowsOfAnyOutcome) {
    struct TCase {
        std::int32_t missing, restored;
        int status;
        const char* line;
    };
    for (const TCase& c : {TCase{8, 8, kExitDone, "Сохранено записей: 8"},
                           TCase{8, 7, kExitDone, "Сохранено записей: 7"},  // one refused
                           TCase{0, 0, kExitDone, ""},                      // nothing to save
                           TCase{8, 0, kExitNotSaved, "Изменения не сохранены"},
                           TCase{8, 0, kExitInterrupted, "Изменения не сохранены"},
                           TCase{0, 0, kExitFailure, "Изменения не сохранены"}}) {
        SCOPED_TRACE(c.line);
        TStationOutcome outcome;
        outcome.Missing = c.missing;
        outcome.Restored = c.restored;
        outcome.ExitStatus = c.status;
        EXPECT_EQ(SavedRowsLine(outcome), c.line);
    }
}

TEST(RestoredRowsPreviewTest, KeepsTheFirstThousandRowsAndCountsTheRest) {
    TRestoredRowsPreview preview;
    for (int i = 1; i <= 1203; ++i) {
        TTideLogRow row;
        row.Controller = 1;
        row.RecordNumber = i;
        preview.Add(row);
    }
    const std::string text = preview.Text();
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 1 + 1000 + 1u);  // header, rows, count of the rest
    EXPECT_NE(text.find(" 1000  "), std::string::npos);
    EXPECT_EQ(text.find(" 1001  "), std::string::npos);
    EXPECT_NE(text.find("… и ещё 203 записей"), std::string::npos) << text.substr(text.size() - 100);
}
