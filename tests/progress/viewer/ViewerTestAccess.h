#pragma once

#include <dirent.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "progress/detail/ProgressRegistry.h"
#include "progress/ProgressViewer.h"

// Reaches the private state of a viewer that the tests check.
class ProgressViewerTestAccess {
public:
    static std::vector<TStringInfo> Lines(TProgressViewer& viewer) {
        std::lock_guard guard(viewer.FLinesLock);
        return viewer.FLines;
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
    static bool LayoutValid(TProgressViewer& viewer) { return viewer.FLayoutValid; }
    static void SetLayoutValid(TProgressViewer& viewer, bool valid) { viewer.FLayoutValid = valid; }
    static void SetTextHeight(TProgressViewer& viewer, std::int32_t id, std::int32_t height) {
        std::lock_guard guard(viewer.FLinesLock);
        viewer.FLines[viewer.IndexOfLine(id)].TextHeight = height;
    }
    // Runs `step` with the line lock held, so the window thread cannot lay out meanwhile.
    template <class Step>
    static void WithLinesLocked(TProgressViewer& viewer, Step step) {
        std::lock_guard guard(viewer.FLinesLock);
        step();
    }
    static void Cancel(TProgressViewer& viewer) { DoCancel(viewer); }
    static HWND PrevForeground(TProgressViewer& viewer) { return viewer.FPrevForeground; }
    static std::int32_t TextBlockHeight(TProgressViewer& viewer) {
        std::int32_t sum = 0;
        for (const TStringInfo& line : Lines(viewer)) sum += line.TextHeight;
        return sum;
    }
};

// Counts the entries of a /proc folder: threads or open descriptors of this process.
inline int CountEntries(const char* folder) {
    int count = 0;
    if (DIR* dir = opendir(folder)) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count;
}

// Polls until `done` holds; the bound only keeps a broken build from hanging.
inline bool WaitFor(const std::function<bool()>& done, int milliseconds = 20000) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}
