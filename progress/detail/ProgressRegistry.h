#pragma once

#include "platform/windows/WinTypes.h"

namespace detail {
class ProgressWindowThread;
}

// Unit-level state of the progress windows: the window class and the registry
// that maps each progress window to the window thread of its viewer. The registry is used by the
// window threads only; its lock is never held together with another lock.

// The message that asks a progress window to paint its viewer's image; wParam is the
// viewer's detail::ProgressRenderer.
constexpr UINT WM_PROGRESS_PAINT = 1025;
// Name of the window class of the progress windows.
constexpr const char* ProgressWindowClassName = "ProgressViewerFormClass";

// True when the window class can be used (registered now or before).
extern bool ProgressWindowClassRegistered;

// Registers the window class; sets ProgressWindowClassRegistered.
void RegisterProgressWindowClass();
// Adds a window and its viewer unless the window is 0 or listed already.
void RegisterWindow(HWND window, detail::ProgressWindowThread* viewer);
// Removes a window and its viewer from the registry.
void UnregisterWindow(HWND window);
// The viewer's window thread of a window, nullptr when the window is not listed.
detail::ProgressWindowThread* FindViewer(HWND window);
// Window procedure of the progress windows.
LRESULT ProgressWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
