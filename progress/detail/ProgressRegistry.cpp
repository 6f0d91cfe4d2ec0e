/*
 * Maps progress windows to their window threads and holds the window procedure they share.
 * ProgressViewerUnitInitialize must run before a window is registered; until then, and after
 * finalizing, the registry functions do nothing and lookups give nullptr. Escape and the cancel
 * button reach the viewer through the registry, whereas a paint request carries its renderer in
 * the message itself.
 */
#include "progress/detail/ProgressRegistry.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/graphics/GraphicsInit.h"
#include "platform/windows/Windows.h"
#include "progress/ProgressViewer.h"
#include "progress/detail/ProgressRenderer.h"
#include "progress/detail/ProgressWindowThread.h"

bool ProgressWindowClassRegistered = false;

namespace {

// The progress windows that exist now, with a lock of their own.
struct TProgressWindowList {
    std::mutex Lock;
    // Entry i belongs to entry i of ProgressViewerList, so both lists must grow and shrink
    // together.
    std::vector<HWND> Windows;
};

std::unique_ptr<TProgressWindowList> ProgressWindowList;
// The viewer of each window, at the same index; used only under ProgressWindowList's lock.
std::unique_ptr<std::vector<detail::ProgressWindowThread*>> ProgressViewerList;

}  // namespace

void ProgressViewerUnitInitialize() {
    // Font configuration must be set up once, before any window thread draws text.
    InitializeGraphics();
    ProgressWindowList = std::make_unique<TProgressWindowList>();
    ProgressViewerList = std::make_unique<std::vector<detail::ProgressWindowThread*>>();
    RegisterProgressWindowClass();
}

void ProgressViewerUnitFinalize() {
    // No lock is held here, because the lock goes with the list; the window threads must have
    // ended before.
    ProgressViewerList.reset();
    ProgressWindowList.reset();
}

bool ProgressWindowClassUsable() {
    return ProgressWindowClassRegistered;
}

void RegisterProgressWindowClass() {
    WNDCLASS windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ProgressWndProc;
    // Win32 takes a system colour in place of a brush when it is passed as its index plus one.
    windowClass.hbrBackground = COLOR_WINDOW + 1;
    windowClass.lpszClassName = ProgressWindowClassName;
    // A class left from an earlier registration counts as success, so initializing twice in one
    // process works.
    ProgressWindowClassRegistered =
        RegisterClass(windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void RegisterWindow(HWND window, detail::ProgressWindowThread* viewer) {
    if (window == 0 || !ProgressWindowList) return;
    std::lock_guard guard(ProgressWindowList->Lock);
    auto& windows = ProgressWindowList->Windows;
    // A second registration of the same handle keeps the first viewer.
    if (std::find(windows.begin(), windows.end(), window) != windows.end()) return;
    windows.push_back(window);
    ProgressViewerList->push_back(viewer);
}

void UnregisterWindow(HWND window) {
    if (!ProgressWindowList) return;
    std::lock_guard guard(ProgressWindowList->Lock);
    auto& windows = ProgressWindowList->Windows;
    auto found = std::find(windows.begin(), windows.end(), window);
    if (found == windows.end()) return;
    // Erased first, while found is still valid to compute the index: for the second of three
    // windows the offset is 1.
    ProgressViewerList->erase(ProgressViewerList->begin() + (found - windows.begin()));
    windows.erase(found);
}

detail::ProgressWindowThread* FindViewer(HWND window) {
    if (!ProgressWindowList) return nullptr;
    std::lock_guard guard(ProgressWindowList->Lock);
    auto& windows = ProgressWindowList->Windows;
    auto found = std::find(windows.begin(), windows.end(), window);
    // The lock is released on return, so DoCancel runs without it; the caller must be sure that
    // the viewer still lives.
    return found == windows.end() ? nullptr : (*ProgressViewerList)[found - windows.begin()];
}

LRESULT ProgressWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE)
                if (detail::ProgressWindowThread* viewer = FindViewer(window)) viewer->DoCancel();
            // Other keys are swallowed here and do not reach DefWindowProc.
            return 0;
        case WM_COMMAND:
            // Only the cancel button sends commands with a control handle.
            if (lParam != 0)
                if (detail::ProgressWindowThread* viewer = FindViewer(window)) viewer->DoCancel();
            return 0;
        case WM_CLOSE:
            // DefWindowProc would destroy the window on this message, so it must not get it.
            return 0;  // the user cannot close the window
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_PROGRESS_PAINT:
            if (wParam == 0) break;
            // RenderFrame uses SendMessage, which returns only after this call, so the renderer
            // exists and its canvases stay locked while the image is painted.
            reinterpret_cast<detail::ProgressRenderer*>(wParam)->PaintImage(window);
            return 0;
        default:
            break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}
