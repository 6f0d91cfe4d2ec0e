// The line table, cancellation and creation of a viewer. On Linux without a
// display: the window thread runs without a window, as it must when none can
// be made; on Windows the window is made all the same.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/progress/support/ProgressViewerAccess.h"
#include "tests/progress/support/ThreadCount.h"
#include "tests/progress/support/ViewerWait.h"
#include "tests/support/system/SystemHelpers.h"

namespace {

using Access = ProgressViewerAccess;
// As an argument of SetString this colour means "not given" and is resolved through the defaults;
// ChangeStringParams stores it as it is.
constexpr std::uint32_t clDefault = 0x20000000;
constexpr std::uint32_t clGreen = 0x8000;
constexpr std::uint32_t clRed = 0xFF;

// The window class is registered once for the suite, before the first fixture object exists,
// because the viewer member is already created while the fixture is constructed. Each test gets
// its own viewer, and the last one is gone before the unit is finalized.
class LineTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to come before the unit is initialized and before a viewer starts its thread, so
        // that neither finds a display.
        SetEnvironmentValue("DISPLAY", std::nullopt);
        ProgressViewerUnitInitialize();
    }
    static void TearDownTestSuite() { ProgressViewerUnitFinalize(); }

    std::unique_ptr<TProgressViewer> viewer = TProgressViewer::Create("Обработка базы данных", true, true);
};

TEST_F(LineTable, FreshViewerHasTheDefaultLinesInOrder) {
    struct Expected {
        std::int32_t id;
        std::string text;
        std::int32_t size;
    };
    const std::vector<Expected> expected{{-1, "Ваше приложение", 12},
                                         {0, "Обработка базы данных", 14},
                                         {1000, " ", 8},
                                         {1001, "Выполняется длительная операция. Она может", 10},
                                         {1002, "продлиться несколько минут. Пожалуйста, подождите!", 10}};
    const auto lines = Access::Lines(*viewer);
    // Stops the test on a wrong count, since the loop below indexes the expected lines by the size
    // of the actual ones.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].Id);
        EXPECT_EQ(lines[i].Id, expected[i].id);
        EXPECT_EQ(lines[i].Text, expected[i].text);
        EXPECT_EQ(lines[i].FontSize, expected[i].size);
        EXPECT_EQ(lines[i].Alignment, 2);
        EXPECT_FALSE(lines[i].WordWrap);
        EXPECT_EQ(lines[i].FontStyle, 1);
        EXPECT_EQ(lines[i].FontColor, 0u);
        EXPECT_EQ(lines[i].FontName, "MS Sans Serif");
    }
}

TEST_F(LineTable, EmptyCaptionBecomesOneBlank) {
    auto other = TProgressViewer::Create("", false, false);
    EXPECT_EQ(Access::Line(*other, 0).Text, " ");
}

// Lines are ordered by id, not by the time they were added. The third order also takes the ids
// next to the built-in ones: 30, 999, 1, 20 must come out as -1, 0, 1, 20, 30, 999, 1000, 1001,
// 1002.
TEST_F(LineTable, CallerLinesSitBetweenCaptionAndNoticeWhateverTheOrder) {
    const std::vector<std::vector<std::int32_t>> orders{{10, 20, 30, 40}, {40, 30, 20, 10}, {30, 999, 1, 20}};
    for (const auto& order : orders) {
        // A new viewer for each order, as the ids of the previous one would still be in the table.
        auto fresh = TProgressViewer::Create("x", true, true);
        for (std::int32_t id : order) fresh->SetString(id, "line", 1, true, clGreen, 1, 12, "");
        std::vector<std::int32_t> expected{-1, 0};
        std::vector<std::int32_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        expected.insert(expected.end(), sorted.begin(), sorted.end());
        expected.insert(expected.end(), {1000, 1001, 1002});
        EXPECT_EQ(Access::Ids(*fresh), expected);
    }
}

TEST_F(LineTable, SetStringOnAnExistingIdReplacesEveryAttributeAndKeepsThePlace) {
    viewer->SetString(20, "old", 0, false, clRed, 2, 9, "Old Face");
    // TextHeight is no argument of SetString. The planted 17 shows that the existing entry is
    // updated in place: a line that was removed and inserted again would lose it.
    Access::SetTextHeight(*viewer, 20, 17);
    viewer->SetString(20, "new", 1, true, clGreen, 4, 12, "New Face");
    const TStringInfo line = Access::Line(*viewer, 20);
    EXPECT_EQ(line.Text, "new");
    EXPECT_EQ(line.Alignment, 1);
    EXPECT_TRUE(line.WordWrap);
    EXPECT_EQ(line.FontColor, clGreen);
    EXPECT_EQ(line.FontStyle, 4);
    EXPECT_EQ(line.FontSize, 12);
    EXPECT_EQ(line.FontName, "New Face");
    EXPECT_EQ(line.TextHeight, 17);
    EXPECT_EQ(Access::Ids(*viewer), (std::vector<std::int32_t>{-1, 0, 20, 1000, 1001, 1002}));
}

TEST_F(LineTable, CaptionLineReplacedThenRetitled) {
    viewer->SetString(0, "own", 0, true, clRed, 2, 20, "Face");
    viewer->SetCaption("retitled");
    const TStringInfo line = Access::Line(*viewer, 0);
    EXPECT_EQ(line.Text, "retitled");
    EXPECT_EQ(line.Alignment, 0);
    EXPECT_EQ(line.FontSize, 20);
    EXPECT_EQ(line.FontColor, clRed);
    EXPECT_EQ(line.FontName, "Face");
}

// Each attribute has its own "not given" value: clDefault, 15, -1 and the empty name. Such a value
// takes the viewer's default if one was set, otherwise the unit's. So size -1 becomes 8 in the
// first row and 11 in the second, while the 12 of the third row wins over the viewer's 11.
TEST_F(LineTable, UnsetAttributesResolveThroughViewerThenUnitDefaults) {
    struct Case {
        bool viewerDefaults;
        std::uint32_t color;
        std::uint8_t style;
        std::int32_t size;
        std::string name;
        std::uint32_t wantColor;
        std::uint8_t wantStyle;
        std::int32_t wantSize;
        std::string wantName;
    };
    const std::vector<Case> cases{
        {false, clDefault, 15, -1, "", 0, 0, 8, "MS Sans Serif"},
        {true, clDefault, 15, -1, "", clRed, 2, 11, "Viewer Face"},
        {true, clGreen, 4, 12, "Given", clGreen, 4, 12, "Given"},
    };
    for (const Case& c : cases) {
        auto fresh = TProgressViewer::Create("x", true, true);
        if (c.viewerDefaults) {
            fresh->SetDefaultFontColor(clRed);
            fresh->SetDefaultFontStyle(2);
            fresh->SetDefaultFontSize(11);
            fresh->SetDefaultFontName("Viewer Face");
        }
        fresh->SetString(10, "t", 0, false, c.color, c.style, c.size, c.name);
        const TStringInfo line = Access::Line(*fresh, 10);
        EXPECT_EQ(line.FontColor, c.wantColor);
        EXPECT_EQ(line.FontStyle, c.wantStyle);
        EXPECT_EQ(line.FontSize, c.wantSize);
        EXPECT_EQ(line.FontName, c.wantName);
    }
}

// Unlike SetString, this call does not resolve the "not given" values: clDefault, -1 and 15 end up
// in the line as they are. The unknown code 7 still uses up its value, so the pairs after it stay
// aligned, and the text "t" shows that "skipped" went nowhere.
TEST_F(LineTable, ChangeStringParamsStoresValuesLiterallyAndSkipsUnknownCodes) {
    viewer->SetString(10, "t", 0, false, clGreen, 1, 12, "Face");
    viewer->ChangeStringParams(10,
                               {spFontColor, spFontSize, 7, spFontStyle, spAlignment, spWordWrap, spFontName},
                               {TProgressValue(clDefault), -1, "skipped", 15, 258, "true", "Other"});
    const TStringInfo line = Access::Line(*viewer, 10);
    EXPECT_EQ(line.FontColor, clDefault);
    EXPECT_EQ(line.FontSize, -1);
    EXPECT_EQ(line.FontStyle, 15);
    EXPECT_EQ(line.Alignment, 2);  // low byte of 258
    EXPECT_TRUE(line.WordWrap);
    EXPECT_EQ(line.FontName, "Other");
    EXPECT_EQ(line.Text, "t");
}

TEST_F(LineTable, ChangeStringParamsWithEmptyArraysOnlyAsksForALayout) {
    const auto before = Access::Lines(*viewer);
    // With the lock held the window thread cannot lay out and set the flag again, so the flag read
    // below is what the call itself left.
    Access::WithLinesLocked(*viewer, [&] {
        Access::SetLayoutValid(*viewer, true);
        viewer->ChangeStringParams(0, {}, {});
        EXPECT_FALSE(Access::LayoutValid(*viewer));
    });
    EXPECT_EQ(Access::Lines(*viewer).size(), before.size());
    EXPECT_EQ(Access::Line(*viewer, 0).Text, before[1].Text);
}

// The cases also fix the order of the checks. An unknown id is reported even when the counts
// differ as well, and the counts are compared before a value is stored. In the fourth case the
// good text "changed" precedes the bad size "abc", and the text must still be "t" afterwards: a
// failing call changes nothing, not even the part that was valid.
TEST_F(LineTable, ChangeStringParamsFailuresNameTheCauseAndLeaveTheTable) {
    struct Case {
        std::int32_t id;
        std::vector<std::uint8_t> params;
        std::vector<TProgressValue> values;
        std::string message;
    };
    const std::string prefix = "TProgressViewer.ChangeStringParams -> ";
    const std::vector<Case> cases{
        {77, {spText}, {"x"}, prefix + "Строка с номером 77 не найдена!"},
        {77, {spText, spFontSize}, {"x"}, prefix + "Строка с номером 77 не найдена!"},
        {10,
         {spText, spFontSize},
         {"x"},
         prefix + "Количество параметров и соответствующих им значений не совпадают!"},
        {10, {spText, spFontSize}, {"changed", "abc"}, prefix + "Значение \"abc\" не является целым числом"},
        {10, {spWordWrap}, {"maybe"}, prefix + "Значение \"maybe\" не является логическим"},
    };
    viewer->SetString(10, "t", 0, false, clGreen, 1, 12, "Face");
    for (const Case& c : cases) {
        const auto before = Access::Lines(*viewer);
        Access::WithLinesLocked(*viewer, [&] {
            // Starts from a valid layout under the lock, so the check after the call proves that a
            // failed change does not ask for a new layout.
            Access::SetLayoutValid(*viewer, true);
            try {
                viewer->ChangeStringParams(c.id, c.params, c.values);
                ADD_FAILURE() << "no failure for " << c.message;
            } catch (const EProgressException& failure) {
                EXPECT_EQ(failure.Message(), c.message);
            }
            EXPECT_TRUE(Access::LayoutValid(*viewer));
        });
        const auto after = Access::Lines(*viewer);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].Text, before[i].Text);
        EXPECT_EQ(Access::Line(*viewer, 10).FontSize, 12);
    }
}

TEST_F(LineTable, CheckCancelRaisesOnEveryCallOnceCancelled) {
    EXPECT_NO_THROW(viewer->CheckCancel());
    int handlerCalls = 0;
    // The handler throws on purpose. Its exception must not leave the cancel, and the viewer must
    // count as cancelled all the same.
    viewer->SetOnCancel([&](TProgressViewer&) {
        ++handlerCalls;
        throw Exception("handler failed");
    });
    Access::Cancel(*viewer);
    EXPECT_TRUE(viewer->Cancelled());
    EXPECT_EQ(handlerCalls, 1);
    // Two rounds, because raising must not use up the cancel: work that swallows the first
    // exception is stopped again at its next check.
    for (int call = 0; call < 2; ++call) {
        try {
            viewer->CheckCancel();
            ADD_FAILURE() << "CheckCancel returned after a cancel";
        } catch (const EProgressCancelByUser& cancel) {
            EXPECT_EQ(cancel.Message(), "Прервано пользователем!");
        }
    }
}

// Blanks around a number are ignored and the case of a Boolean word does not matter, but the whole
// text has to be a number: "12abc" is refused rather than read as 12.
TEST(ProgressValue, ConvertsBetweenTextIntegerAndBoolean) {
    EXPECT_EQ(TProgressValue(42).AsText(), "42");
    EXPECT_EQ(TProgressValue(" -7 ").AsInteger(), -7);
    EXPECT_EQ(TProgressValue(true).AsInteger(), 1);
    EXPECT_EQ(TProgressValue(false).AsText(), "False");
    EXPECT_TRUE(TProgressValue("TRUE").AsBoolean());
    EXPECT_FALSE(TProgressValue(0).AsBoolean());
    EXPECT_THROW(TProgressValue("12abc").AsInteger(), Exception);
}

TEST(ProgressCreate, WithoutTheWindowClassRaisesBeforeAnythingHappens) {
    // These tests do not use the fixture, so they clear the display themselves.
    SetEnvironmentValue("DISPLAY", std::nullopt);
    ProgressWindowClassRegistered = false;
    // Taken before the call; the same count afterwards shows that Create raised before it started
    // a window thread.
    const int threads = ThreadCount();
    try {
        TProgressViewer::Create("x", true, true);
        ADD_FAILURE() << "Create did not raise";
    } catch (const EProgressException& failure) {
        EXPECT_EQ(failure.Message(),
                  "Класс окна визуализации \"ProgressViewerFormClass\" не зарегистрирован!");
    }
    EXPECT_EQ(ThreadCount(), threads);
    RegisterProgressWindowClass();  // already registered by the suite: still usable
    EXPECT_TRUE(ProgressWindowClassUsable());
}

TEST(ProgressWorker, RunsOnceTheWindowThreadStartsAndAFailureLeavesTheViewerSound) {
    SetEnvironmentValue("DISPLAY", std::nullopt);
    ProgressViewerUnitInitialize();
    // Declared outside the viewer's scope since the work refers to it, and atomic since the work
    // may run on another thread than the wait.
    std::atomic<int> runs{0};
    {
        auto viewer = TProgressViewer::Create("x", true, true, [&](TProgressViewer& v) {
            v.SetString(10, "from the worker", 0, false, clDefault, 15, -1, "");
            ++runs;
            throw Exception("work failed");
        });
        EXPECT_TRUE(WaitFor([&] { return runs > 0; }));
        EXPECT_EQ(Access::Line(*viewer, 10).Text, "from the worker");
        viewer->Finish();
    }
    // Checked after the viewer is gone, so a late second run would be noticed. The viewer also has
    // to be released before the unit is finalized.
    EXPECT_EQ(runs, 1);
    ProgressViewerUnitFinalize();
}

}  // namespace
