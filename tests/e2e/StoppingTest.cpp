// Stopping the windowed program: Esc while the server still works on the select ends the run at
// once, and a signal after "ОК" waits until the commit is done and logged.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>

#include "tests/app/run/LongStations.h"
#include "tests/e2e/ProgramDriver.h"

namespace {

bool Logged(const std::vector<std::string>& log, const std::string& part) {
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

}  // namespace

TEST(StoppingTest, EscWhileTheServerWorksOnTheSelectEndsTheRunAtOnce) {
    TStationTestDatabase db;
    // Some three minutes of the server's work before the first row: the run's end can only come
    // from the server being stopped.
    db.Execute(SlowSelectStation(60, 3));
    TProgramDriver P;
    P.Start();
    P.Fill(db.FilePath(), db.Host(), db.Port(), db.Password());
    P.PressEnterInMainWindow();
    const auto progress = P.X.WaitFor(kProgressTitle, 30s);
    ASSERT_TRUE(progress);
    ASSERT_TRUE(WaitUntilTheSelectRuns(db));
    EXPECT_EQ(P.PaintedOnScreen(*progress, "progress-window-in-the-select"), "");
    P.PressKey(*progress, "Escape");

    const std::string error = P.BoxText(kErrorTitle);
    EXPECT_NE(error.find("Прервано пользователем!\n"), std::string::npos) << error;
    EXPECT_FALSE(P.X.Find(kProgressTitle));
    const auto errorBox = P.X.Find(kErrorTitle);
    ASSERT_TRUE(errorBox);
    EXPECT_EQ(P.ShownOnScreen(*errorBox, kErrorTitle, "cancelled-select-error-box"), "");
    ASSERT_TRUE(P.Answer(kErrorTitle, "Return"));
    EXPECT_EQ(db.Query("SELECT COUNT(*) FROM TIDELOG"), Rows({{"0"}}));
    // The server let go of the run's connection.
    EXPECT_EQ(db.Query("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                       "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"),
              Rows({{"0"}}));
    EXPECT_EQ(P.Close(), 0) << P.Program.Output();
}

TEST(StoppingTest, SigtermAfterOkWaitsUntilTheCommitIsDoneAndLogged) {
    TStationTestDatabase db;
    db.Execute(std::string(kStation) + NumberingCase() + kSlowCommit);
    TProgramDriver P;
    P.Start();
    P.Fill(db.FilePath(), db.Host(), db.Port(), db.Password());
    P.PressEnterInMainWindow();
    ASSERT_TRUE(P.Answer("Внимание!", "Return"));
    ASSERT_TRUE(WaitUntilTheCommitRuns(db));
    P.Program.Signal(SIGTERM);

    EXPECT_EQ(P.Program.WaitExit(60s), 128 + SIGTERM);
    EXPECT_TRUE(Logged(P.Program.LogLines(), "Данные сохранены в базе данных"));
    EXPECT_EQ(db.Query(kRestoredRows), kNumbered);
}
