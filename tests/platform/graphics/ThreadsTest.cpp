/*
 * Checks that threads can draw text at the same time, each on its own bitmap, and that a canvas
 * lock shuts other threads out. The first test draws once on the main thread and compares the
 * results of the others with that.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsInit.h"
#include "tests/platform/graphics/InkBox.h"

namespace {

// Draws and measures one text on a bitmap of its own; returns the ink's box.
TRect DrawOnce(TBitmap& bitmap, int& width) {
    MakeWhite(bitmap, 300, 40);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Name = "Tahoma";
    canvas.Font.Size = 12;
    canvas.Font.Style = fsBold;
    width = canvas.TextWidth("Обработка базы данных");
    canvas.TextOut(2, 2, "Обработка базы данных");
    return InkBox(bitmap, Rect(0, 0, 300, 40), clWhite);
}

TEST(GraphicsThreadsTest, ThreadsDrawTheSameTextAlike) {
    InitializeGraphics();
    TBitmap reference;
    int referenceWidth = 0;
    const TRect referenceInk = DrawOnce(reference, referenceWidth);

    constexpr int kThreads = 3;
    // The vectors get their full size before a thread starts, so nothing moves while the threads
    // write, and each writes only to its own slot.
    std::vector<TBitmap> bitmaps(kThreads);
    std::vector<int> widths(kThreads);
    std::vector<TRect> inks(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop goes on changing it.
        threads.emplace_back([&, i] { inks[i] = DrawOnce(bitmaps[i], widths[i]); });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(widths[i], referenceWidth);
        EXPECT_EQ(inks[i], referenceInk);
    }
}

TEST(GraphicsThreadsTest, CanvasLockKeepsOtherThreadsOut) {
    TBitmap bitmap;
    bitmap.Canvas().Lock();
    bitmap.Canvas().Lock();  // re-entrant for its holder
    bool otherGotIt = true;
    // The attempt has to come from another thread, since the holder would get the lock again.
    // Joining at once makes the result ready to read.
    std::thread([&] { otherGotIt = bitmap.Canvas().TryLock(); }).join();
    EXPECT_FALSE(otherGotIt);
    bitmap.Canvas().Unlock();
    // Two locks need two unlocks before another thread can get in.
    bitmap.Canvas().Unlock();
    std::thread([&] {
        otherGotIt = bitmap.Canvas().TryLock();
        if (otherGotIt) bitmap.Canvas().Unlock();
    }).join();
    EXPECT_TRUE(otherGotIt);
}

}  // namespace
