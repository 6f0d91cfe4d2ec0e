#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/windows/WinTypes.h"

class TBitmap;

namespace detail {

class ProgressLineTable;

// Off-screen drawing of a progress window, in its window thread: the text
// block laid out from the line table, the background with the text block, and
// each frame with the bar and the elapsed time. The window's size comes from
// the caller of each step.
class ProgressRenderer {
public:
    // Draws `lines` and a bar at `position`: a percentage, or the moving block's
    // left edge when percentMode is false; each frame writes the position back.
    ProgressRenderer(ProgressLineTable& lines, std::atomic<double>& position, bool percentMode);
    ~ProgressRenderer();
    ProgressRenderer(const ProgressRenderer&) = delete;
    ProgressRenderer& operator=(const ProgressRenderer&) = delete;

    // Lays the lines out for a window `windowWidth` wide into the text block and
    // returns the window height that the block needs, -1 when it is empty.
    std::int32_t LayoutLines(std::int32_t windowWidth);
    // Draws the window's face with the text block into the background.
    void DrawBackground(std::int32_t width, std::int32_t height);
    // Draws one frame over the background and asks `window` (when not 0) to show it.
    void RenderFrame(HWND window, std::int32_t width, std::int32_t height, bool buttonVisible);
    // Copies the last frame to `window`; the answer to WM_PROGRESS_PAINT.
    void PaintImage(HWND window);

    // When the window appeared, as a date-time (or a time of day).
    void SetStartTime(double startTime) { FStartTime = startTime; }
    // The elapsed-time text from the start (a date-time, or a time of day) to `now`.
    static std::string ElapsedText(double startTime, double now);

    // The frame, the background, the text block and the bar, as last drawn.
    const TBitmap& Image() const { return *FImage; }
    const TBitmap& Background() const { return *FBackground; }
    const TBitmap& TextImage() const { return *FTextImage; }
    const TBitmap& BarImage() const { return *FBarImage; }

    // Hold and give back the canvases of the four bitmaps, in the order of the
    // canvas locks: while they are held no step draws, and the window shows the
    // last frame. Each step above takes them itself; tests take them to look.
    void LockCanvases();
    void UnlockCanvases();

private:
    ProgressLineTable& FLineTable;
    std::atomic<double>& FPosition;
    bool FPercentMode = true;
    double FStartTime = 0;
    std::unique_ptr<TBitmap> FImage;
    std::unique_ptr<TBitmap> FBackground;
    std::unique_ptr<TBitmap> FTextImage;
    std::unique_ptr<TBitmap> FBarImage;
};

}  // namespace detail
