// A cancel while the server works on the select or sends its rows: the run ends at once as
// cancelled ("Прервано пользователем!"), before the select is done or its last row read,
// everything rolled back and closed, and the connection is not left to the server.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "progress/ProgressViewer.h"
#include "tests/app/run/LongStations.h"
#include "tests/app/run/RunHarness.h"
#include "tests/app/run/StationCases.h"

namespace {

constexpr const char* kFetchLine = "2) Загрузка выбранных записей: ";

// The texts of line `id`, in order.
std::vector<std::string> LineTexts(const TViewerRecord& viewer, std::int32_t id) {
    std::vector<std::string> texts;
    for (const auto& [lineId, text] : viewer.Lines)
        if (lineId == id) texts.push_back(text);
    return texts;
}

// Nothing of the run is left: no restored row, no transaction, no connection on either side.
void ExpectNothingLeft(const TRunHarness& h) {
    EXPECT_EQ(h.Db.Query("SELECT COUNT(*) FROM TIDELOG"), Rows({{"0"}}));
    EXPECT_TRUE(h.Boxes.Shown.empty());
    EXPECT_TRUE(h.Viewer.Finished);
    EXPECT_FALSE(h.Components.TranWrite.InTransaction());
    EXPECT_FALSE(h.Components.Database.Connected());
    EXPECT_EQ(h.Db.Query("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                         "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"),
              Rows({{"0"}}));
}

}  // namespace

TEST(RunCancelTest, TheRowsLoadedShowWhileTheyArriveAndTheLastLineCountsThemAll) {
    TRunHarness h;
    h.Db.Execute(std::string(kStation) + ManyMissing(3000));
    h.Boxes.Answer = TModalResult::Cancel;
    h.Run();

    const auto fetched = LineTexts(h.Viewer, 20);
    ASSERT_GE(fetched.size(), 3u);
    EXPECT_EQ(fetched.front(), std::string(kFetchLine) + "1");  // the select's first row
    EXPECT_EQ(fetched[fetched.size() - 2], std::string(kFetchLine) + "3000");
    EXPECT_EQ(fetched.back(), "4) Проверка базы завершена!");
}

TEST(RunCancelTest, ACancelWhileTheRowsArriveEndsTheRunBeforeTheLastRowIsRead) {
    TRunHarness h;
    h.Db.Execute(std::string(kStation) + ManyMissing(3000));
    // The user cancels as soon as the window tells of the rows loaded.
    h.Viewer.OnLine = [&h](std::int32_t id, const std::string& text) {
        if (id == 20 && text.rfind(kFetchLine, 0) == 0) h.Viewer.UserCancel->store(true);
    };
    try {
        h.Run();
        ADD_FAILURE() << "the run went through";
    } catch (const EProgressCancelByUser& cancel) {
        EXPECT_STREQ(cancel.what(), "Прервано пользователем!");
    }

    const auto fetched = LineTexts(h.Viewer, 20);
    ASSERT_FALSE(fetched.empty());
    EXPECT_EQ(std::count(fetched.begin(), fetched.end(), std::string(kFetchLine) + "3000"), 0)
        << "every row was read";
    EXPECT_TRUE(LineTexts(h.Viewer, 30).empty()) << "the scan began";
    EXPECT_EQ(h.Inserted, 0);
    ExpectNothingLeft(h);
}

TEST(RunCancelTest, ACancelWhileTheServerWorksOnTheSelectStopsTheServer) {
    TRunHarness h;
    h.Db.Execute(SlowSelectStation(20));  // some twenty seconds before the first row
    bool seen = false;
    std::thread user([&h, &seen] {
        seen = WaitUntilTheSelectRuns(h.Db);
        h.Viewer.UserCancel->store(true);
    });
    try {
        h.Run();
        ADD_FAILURE() << "the run went through";
    } catch (const EProgressCancelByUser& cancel) {
        EXPECT_STREQ(cancel.what(), "Прервано пользователем!");
    }
    user.join();
    EXPECT_TRUE(seen) << "the select was never seen running";

    // The select itself was stopped: the run never got to read its rows.
    EXPECT_TRUE(LineTexts(h.Viewer, 20).empty());
    EXPECT_EQ(LineTexts(h.Viewer, 10), std::vector<std::string>{"1) Запрос к базе данных"});
    ExpectNothingLeft(h);
}
