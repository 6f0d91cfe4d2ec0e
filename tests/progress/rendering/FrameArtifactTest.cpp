/*
 * Lays out a viewer with typical text, draws one frame and checks that lines with text leave ink
 * in their bands while blank ones leave none. The picture is written as a PNG afterwards, so the
 * checks do not depend on a folder being given.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/datetime/DateTime.h"
#include "platform/graphics/GraphicsInit.h"
#include "tests/platform/graphics/InkBox.h"
#include "tests/progress/support/ProgressViewerAccess.h"

namespace {

using Access = ProgressViewerAccess;

// The frame of a restoration run in the middle of its scan, saved for a look
// when ARTIFACTS_DIR is set.
TEST(FrameArtifactTest, RestorationRunFrameReadsWell) {
    InitializeGraphics();
    auto viewer = Access::Make("Обработка базы данных", true, true);
    viewer->SetString(10, "1) Запрос к базе данных", 1, true, clGreen, fsBold, 12, "");
    viewer->SetString(20, "2) Загрузка выбранных записей", 1, true, clGreen, fsBold, 12, "");
    viewer->SetString(30, "3) Проверено записей 1234 из 5000", 1, true, clGreen, fsBold, 12, "");
    viewer->SetString(40, "   Вставлено записей: 17", 1, true, clRed, fsBold, 12, "");
    viewer->SetPosition(24.7);
    Access::Layout(*viewer);
    // Set back by 1 minute 23 seconds just before drawing, so the frame shows a plausible elapsed
    // time.
    Access::SetStartTime(*viewer, Now() - EncodeTime(0, 1, 23, 0));
    Access::Frame(*viewer);

    const TBitmap& image = Access::Image(*viewer);
    ASSERT_EQ(image.Width(), 450);
    // The text block starts two pixels down, and each band begins where the previous line's height
    // ends.
    int top = 2;
    for (const TStringInfo& line : Access::Lines(*viewer)) {
        // A line of spaces counts as blank, just like an empty one.
        const bool blank = line.Text.find_first_not_of(' ') == std::string::npos;
        const TRect ink = InkBox(image, Rect(10, top, 440, top + line.TextHeight), 0xF0F0F0);
        EXPECT_EQ(ink.IsEmpty(), blank) << line.Id;
        top += line.TextHeight;
    }

    const char* folder = std::getenv("ARTIFACTS_DIR");
    if (!folder || !*folder) return;  // nowhere to save it
    const std::string path = std::string(folder) + "/progress-frame.png";
    image.WritePng(path);
    EXPECT_TRUE(std::ifstream(path).good());
}

}  // namespace
