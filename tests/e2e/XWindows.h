#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/ScreenImage.h"

struct xcb_connection_t;

// A window's place on the screen: its inside, without a window manager's frame.
struct TScreenRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

// The top-level windows of the test's X display, seen from outside as a person sees them.
class TXWindows {
public:
    // Connects to $DISPLAY; throws std::runtime_error when there is none.
    TXWindows();
    ~TXWindows();
    TXWindows(const TXWindows&) = delete;
    TXWindows& operator=(const TXWindows&) = delete;

    // A mapped top-level window whose title is `title`, if one is shown now.
    std::optional<std::uint32_t> Find(const std::string& title);
    // Waits until such a window is shown; nothing when it is not within `timeout`.
    std::optional<std::uint32_t> WaitFor(const std::string& title, std::chrono::milliseconds timeout);
    // Waits until no such window is shown; false when one still is after `timeout`.
    bool WaitGone(const std::string& title, std::chrono::milliseconds timeout);
    // Where `window` is on the screen now; nothing when it is gone.
    std::optional<TScreenRect> Geometry(std::uint32_t window);
    // That part of the screen, read directly from the display (fast, for timing).
    TRgbImage ReadScreen(const TScreenRect& rect);
    // Whether a window manager runs on the display.
    bool HasWindowManager();
    // Asks the window to close, as the close box of a window manager does.
    void RequestClose(std::uint32_t window);
    // The text on the clipboard (empty when there is none within a second).
    std::string ClipboardText();
    // Leaves the clipboard without an owner, so that an earlier copy is gone.
    void ClearClipboard();

private:
    std::optional<std::uint32_t> FindBelow(std::uint32_t parent, const std::string& title, int depth);
    std::uint32_t Atom(const char* name);
    std::string Title(std::uint32_t window);
    bool Viewable(std::uint32_t window);

    xcb_connection_t* FConnection = nullptr;
    std::uint32_t FRoot = 0;
};
