#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"

// The X screen under Wine as `xwd -root` reads it: what another program sees of the Windows
// windows, not what they report of themselves. Windows test programs only.

// An RGB picture, 3 bytes a pixel, rows top to bottom.
struct TScreenImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgb;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    // The colour at (x, y) as the drawing layer writes colours (0x00BBGGRR); clNone outside.
    TColor Pixel(int x, int y) const;
};

// The whole screen; empty when it cannot be read. With `savePng` (a Linux file name) the capture is
// also saved there as PNG, for a person to look at.
TScreenImage CaptureScreen(const std::string& savePng = "");

// Where the Windows tests leave their pictures: $ARTIFACTS_DIR/windows as a Linux name, made when
// missing; "" when ARTIFACTS_DIR is not set.
std::string WindowsArtifactsFolder();
