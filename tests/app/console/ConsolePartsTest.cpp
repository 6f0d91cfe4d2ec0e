// The console's parts that need no server: the worst exit status, the last line, the summary's
// outcome of a station and the preview's limit.

#include <gtest/gtest.h>

#include <sstream>

#include "app/console/StationWork.h"
#include "app/console/StationsRun.h"
#include "app/run/RestoredRowsPreview.h"

// The statuses are listed from the worst to the mildest, and all 36 pairs are tried. That covers
// both orders of the arguments and a status paired with itself, so the result may not depend on
// which station came first.
TEST(WorseExitStatusTest, OrderIsFailureInterruptedRefusedBusyNotSavedDone) {
    const int order[] = {kExitFailure, kExitInterrupted, kExitRefused, kExitBusy, kExitNotSaved, kExitDone};
    constexpr int kCount = std::size(order);
    for (int i = 0; i < kCount; ++i) {
        for (int j = 0; j < kCount; ++j) {
            // The smaller index is the worse status: for i = 3 and j = 1 (busy, interrupted) the
            // answer must be order[1], the interruption.
            EXPECT_EQ(WorseExitStatus(order[i], order[j]), order[std::min(i, j)])
                << order[i] << " " << order[j];
        }
    }
}

// The hang-up and the termination are absent from the table above. Each must lose to a failure,
// beat a refusal and the milder statuses tried here, and come back as itself rather than as
// kExitInterrupted. Which of two different signals wins is not fixed here.
TEST(WorseExitStatusTest, EverySignalsStatusRanksAsTheInterruption) {
    for (const int signalStatus : {kExitHangUp, kExitInterrupted, kExitTerminated}) {
        EXPECT_EQ(WorseExitStatus(kExitFailure, signalStatus), kExitFailure);
        EXPECT_EQ(WorseExitStatus(signalStatus, kExitNotSaved), signalStatus);
        EXPECT_EQ(WorseExitStatus(kExitRefused, signalStatus), signalStatus);
        EXPECT_EQ(WorseExitStatus(kExitDone, signalStatus), signalStatus);
    }
}

TEST(SavedRowsLineTest, SaysWhatBecameOfTheRowsOfAnyOutcome) {
    struct TCase {
        std::int32_t missing, restored;
        int status;
        const char* line;
    };
    // A count of saved rows is told whatever the status: 7 saved with kExitRefused still gives
    // "Сохранено записей: 7". With none saved the status decides: the same zeros give an empty
    // line for kExitDone and "Изменения не сохранены" for kExitFailure.
    for (const TCase& c : {TCase{8, 8, kExitDone, "Сохранено записей: 8"},
                           TCase{8, 7, kExitDone, "Сохранено записей: 7"},  // one refused
                           TCase{0, 0, kExitDone, ""},                      // nothing to save
                           TCase{8, 0, kExitNotSaved, "Изменения не сохранены"},
                           TCase{8, 0, kExitInterrupted, "Изменения не сохранены"},
                           TCase{8, 7, kExitRefused, "Сохранено записей: 7"},
                           TCase{8, 0, kExitRefused, "Изменения не сохранены"},
                           TCase{0, 0, kExitFailure, "Изменения не сохранены"}}) {
        SCOPED_TRACE(c.line);
        TStationOutcome outcome;
        outcome.Missing = c.missing;
        outcome.Restored = c.restored;
        outcome.ExitStatus = c.status;
        EXPECT_EQ(SavedRowsLine(outcome), c.line);
    }
}

// What the summary of a list says of a station whose rows the server refused, in part or all.
TEST(StationsSummaryTest, AStationWithRefusedRowsSaysHowManyAndWhatBecameOfTheOthers) {
    struct TCase {
        TConsoleCommand command;
        std::int32_t missing, refused, restored;
        const char* outcome;
    };
    // The wording follows from the counts. Of 8 missing rows, 1 refused and 7 restored means that
    // the others were saved; 1 refused and 0 restored means that nothing was. A check with 1 of 8
    // refused still reports gaps, but with all 8 refused it says the same as a restore.
    for (const TCase& c :
         {TCase{TConsoleCommand::Restore, 8, 1, 7,
                "сервер отказался вставить 1 записей, остальные сохранены"},
          TCase{TConsoleCommand::Restore, 8, 8, 0,
                "сервер отказался вставить 8 записей, изменения не сохранены"},
          TCase{TConsoleCommand::Restore, 8, 1, 0,
                "сервер отказался вставить 1 записей, изменения не сохранены"},
          TCase{TConsoleCommand::Check, 8, 1, 0, "есть пропуски, сервер отказался вставить 1 записей"},
          TCase{TConsoleCommand::Check, 8, 8, 0,
                "сервер отказался вставить 8 записей, изменения не сохранены"}}) {
        SCOPED_TRACE(c.outcome);
        TStationOutcome outcome;
        outcome.Started = true;
        outcome.Missing = c.missing;
        outcome.Refused = c.refused;
        outcome.Restored = c.restored;
        // The same status in each case, so the counts and the command alone make the difference.
        outcome.ExitStatus = kExitRefused;
        const std::string summary = StationsSummary({{"st", "3050", "/db.fdb"}}, {outcome}, c.command);
        // Drops the first line. The outcome must then end the text, and the two blanks before it
        // show that the column holds nothing else in front.
        const std::string line = summary.substr(summary.find('\n') + 1);
        EXPECT_TRUE(line.ends_with(std::string("  ") + c.outcome + "\n")) << summary;
    }
}

// 1203 rows are 1000 shown and 203 counted.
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
    // The blanks around the number keep it from matching inside a longer one. 1000 is the last row
    // shown and 1001 the first left out.
    EXPECT_NE(text.find(" 1000  "), std::string::npos);
    EXPECT_EQ(text.find(" 1001  "), std::string::npos);
    EXPECT_NE(text.find("… и ещё 203 записей"), std::string::npos) << text.substr(text.size() - 100);
}

// Past the first thousand only refused rows are kept: one right after them needs no count before
// it, nor does a refused last row after it.
TEST(RestoredRowsPreviewTest, KeepsEveryRefusedRowPastTheFirstThousandAndCountsTheRowsBetween) {
    TRestoredRowsPreview preview;
    for (int i = 1; i <= 1203; ++i) {
        TTideLogRow row;
        row.Controller = 1;
        row.RecordNumber = i;
        // One refusal inside the first thousand, two right behind it and one at the very end. Rows
        // 1003 to 1202 lie between the last two, which makes the count 200.
        row.Refused = i == 7 || i == 1001 || i == 1002 || i == 1203;
        preview.Add(row);
    }
    std::vector<std::string> lines;
    std::istringstream text(preview.Text());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    // The four lines past the thousand are rows 1001 and 1002, the count, and row 1203. The
    // indexes below rely on this size, so the test stops if it differs.
    ASSERT_EQ(lines.size(), 1 + 1000 + 4u);
    // The record number, the second column, and the refusal, the last.
    const auto shown = [](const std::string& line) {
        // Reading by >> skips any run of blanks, so the widths of the columns do not matter.
        std::istringstream cells(line);
        std::string controller, number;
        cells >> controller >> number;
        return number + (line.ends_with("да") ? " да" : "");
    };
    // The thousandth row and the four lines after it.
    const std::vector<std::string> tail(lines.end() - 5, lines.end());
    EXPECT_EQ(shown(tail[0]), "1000");
    EXPECT_EQ(shown(tail[1]), "1001 да");
    EXPECT_EQ(shown(tail[2]), "1002 да");
    EXPECT_EQ(tail[3], "… и ещё 200 записей");
    EXPECT_EQ(shown(tail[4]), "1203 да");
    // The header is lines[0], so within the first thousand record i stands at lines[i].
    EXPECT_EQ(shown(lines[7]), "7 да");
    // Every row added is counted, whether the text shows it or not.
    EXPECT_EQ(preview.Count(), 1203u);
}
