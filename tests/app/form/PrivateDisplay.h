#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

// An Xvfb display of one test's own, with no window manager, for tests that change what every
// client of a display sees (properties of the root window). Not thread-safe.
class TPrivateDisplay {
public:
    // Starts Xvfb on a display number the server picks itself; throws std::runtime_error when it
    // cannot be started.
    TPrivateDisplay(int width, int height);
    // Stops the server.
    ~TPrivateDisplay();
    TPrivateDisplay(const TPrivateDisplay&) = delete;
    TPrivateDisplay& operator=(const TPrivateDisplay&) = delete;

    // The display's name for DISPLAY (":N").
    const std::string& Name() const { return FName; }

    // Announces the work area as a panel would: x, y, width and height in _NET_WORKAREA of the root.
    void SetWorkArea(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) const;

private:
    void Stop() noexcept;

    pid_t FPid = -1;
    std::string FName;
};
