// A viewer on Linux whose display names no X server.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/progress/support/ProgressViewerAccess.h"
#include "tests/progress/support/ViewerWait.h"

namespace {

using Access = ProgressViewerAccess;
constexpr std::uint32_t clDefault = 0x20000000;

TEST(ProgressNoServer, ADisplayWithoutAServerLeavesTheViewerWorkingWithoutAWindow) {
    setenv("DISPLAY", ":65000", 1);  // no server listens there
    ProgressViewerUnitInitialize();
    {
        auto viewer = TProgressViewer::Create("x", true, true);
        viewer->SetString(10, "line", 0, false, clDefault, 15, -1, "");
        // The window thread goes round its loop all the same and lays the lines out.
        EXPECT_TRUE(WaitFor([&] {
            bool laidOut = false;
            Access::WithLinesLocked(*viewer, [&] { laidOut = Access::LayoutValid(*viewer); });
            return laidOut;
        }));
        EXPECT_GT(Access::TextBlockHeight(*viewer), 0);
        EXPECT_EQ(viewer->Window(), 0u);
        EXPECT_NO_THROW(viewer->CheckCancel());
        viewer->Finish();
    }
    ProgressViewerUnitFinalize();
    unsetenv("DISPLAY");
}

}  // namespace
