#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "progress/ProgressViewer.h"
#include "progress/detail/ProgressLineTable.h"
#include "progress/detail/ProgressRegistry.h"
#include "progress/detail/ProgressRenderer.h"
#include "progress/detail/ProgressWindowThread.h"

// Reaches the private state of a viewer that the tests check: its lines, its
// drawing steps and bitmaps, its window's place and its cancel.
class ProgressViewerAccess {
public:
    // A viewer whose window thread never starts, so the tests alone draw on it.
    static std::unique_ptr<TProgressViewer> Make(const std::string& caption, bool percentMode, bool button) {
        return std::unique_ptr<TProgressViewer>(new TProgressViewer(caption, percentMode, button, {}));
    }
    // What the window thread does when the lines have changed.
    static void Layout(TProgressViewer& viewer) {
        auto lines = viewer.FLineTable->Lock();
        viewer.FWindowThread->LayoutAndDrawBackground();
        viewer.FLineTable->SetLayoutValid(true);
    }
    // What the window thread does each frame.
    static void Frame(TProgressViewer& viewer) { viewer.FWindowThread->DrawFrame(); }

    static const TBitmap& Image(TProgressViewer& viewer) { return viewer.FRenderer->Image(); }
    static const TBitmap& Background(TProgressViewer& viewer) { return viewer.FRenderer->Background(); }
    static const TBitmap& TextImage(TProgressViewer& viewer) { return viewer.FRenderer->TextImage(); }
    static const TBitmap& BarImage(TProgressViewer& viewer) { return viewer.FRenderer->BarImage(); }
    static void SetStartTime(TProgressViewer& viewer, double start) { viewer.FRenderer->SetStartTime(start); }
    static std::string ElapsedText(double start, double now) {
        return detail::ProgressRenderer::ElapsedText(start, now);
    }

    static int Width(TProgressViewer& viewer) { return viewer.FWindowThread->Width(); }
    static int Height(TProgressViewer& viewer) { return viewer.FWindowThread->Height(); }
    static int Top(TProgressViewer& viewer) { return viewer.FWindowThread->Top(); }
    static HWND PrevForeground(TProgressViewer& viewer) { return viewer.FWindowThread->PrevForeground(); }
    static void Cancel(TProgressViewer& viewer) { viewer.FWindowThread->DoCancel(); }

    static std::vector<TStringInfo> Lines(TProgressViewer& viewer) {
        auto lines = viewer.FLineTable->Lock();
        return viewer.FLineTable->Lines();
    }
    static std::vector<std::int32_t> Ids(TProgressViewer& viewer) {
        std::vector<std::int32_t> ids;
        for (const TStringInfo& line : Lines(viewer)) ids.push_back(line.Id);
        return ids;
    }
    static TStringInfo Line(TProgressViewer& viewer, std::int32_t id) {
        for (const TStringInfo& line : Lines(viewer))
            if (line.Id == id) return line;
        TStringInfo missing;
        missing.Id = -12345;
        return missing;
    }
    static std::int32_t TextBlockHeight(TProgressViewer& viewer) {
        std::int32_t sum = 0;
        for (const TStringInfo& line : Lines(viewer)) sum += line.TextHeight;
        return sum;
    }
    static void SetTextHeight(TProgressViewer& viewer, std::int32_t id, std::int32_t height) {
        auto lines = viewer.FLineTable->Lock();
        viewer.FLineTable->Lines()[viewer.FLineTable->IndexOfLine(id)].TextHeight = height;
    }
    static bool LayoutValid(TProgressViewer& viewer) { return viewer.FLineTable->LayoutValid(); }
    static void SetLayoutValid(TProgressViewer& viewer, bool valid) {
        viewer.FLineTable->SetLayoutValid(valid);
    }
    // Runs `step` with the canvases held, so the window thread draws no frame meanwhile:
    // the window shows the frame that Image() holds.
    template <class Step>
    static void WithFrameHeld(TProgressViewer& viewer, Step step) {
        viewer.FRenderer->LockCanvases();
        try {
            step();
        } catch (...) {
            viewer.FRenderer->UnlockCanvases();
            throw;
        }
        viewer.FRenderer->UnlockCanvases();
    }
    // Runs `step` with the line lock held, so the window thread cannot lay out meanwhile.
    template <class Step>
    static void WithLinesLocked(TProgressViewer& viewer, Step step) {
        auto lines = viewer.FLineTable->Lock();
        step();
    }
};
