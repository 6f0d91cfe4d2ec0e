/*
 * Lets a test build a viewer and then run its layout and its frame drawing by hand, on the test's
 * own thread. Layout and Lines hold the viewer's line lock while they work; the other methods take
 * no lock. The bitmaps come back as references into the viewer, so they must not outlive it.
 */
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "progress/ProgressViewer.h"

// Reaches the drawing steps and bitmaps of a viewer whose window thread never
// starts, so the tests alone draw on it.
class ProgressViewerTestAccess {
public:
    static std::unique_ptr<TProgressViewer> Make(const std::string& caption, bool percentMode, bool button) {
        return std::unique_ptr<TProgressViewer>(new TProgressViewer(caption, percentMode, button, {}));
    }
    // What the window thread does when the lines have changed.
    static void Layout(TProgressViewer& viewer) {
        // One lock covers measuring, drawing and setting the flag, so a line changed under this
        // lock cannot slip in between and be marked as laid out.
        std::lock_guard guard(viewer.FLinesLock);
        viewer.LayoutLines();
        viewer.DrawBackground();
        viewer.FLayoutValid = true;
    }
    static void Frame(TProgressViewer& viewer) { viewer.RenderFrame(); }

    static const TBitmap& Image(TProgressViewer& viewer) { return *viewer.FImage; }
    static const TBitmap& Background(TProgressViewer& viewer) { return *viewer.FBackground; }
    static const TBitmap& TextImage(TProgressViewer& viewer) { return *viewer.FTextImage; }
    static const TBitmap& BarImage(TProgressViewer& viewer) { return *viewer.FBarImage; }
    static int Width(TProgressViewer& viewer) { return viewer.FWidth; }
    static int Height(TProgressViewer& viewer) { return viewer.FHeight; }
    static int Top(TProgressViewer& viewer) { return viewer.FTop; }
    static std::vector<TStringInfo> Lines(TProgressViewer& viewer) {
        std::lock_guard guard(viewer.FLinesLock);
        // The copy is made before the guard lets go, so callers may walk it without the lock.
        return viewer.FLines;
    }
    static void SetStartTime(TProgressViewer& viewer, double start) { viewer.FStartTime = start; }
    static void SetButtonVisible(TProgressViewer& viewer, bool visible) { viewer.FButtonVisible = visible; }
    static std::string ElapsedText(double start, double now) {
        return TProgressViewer::ElapsedText(start, now);
    }
};
