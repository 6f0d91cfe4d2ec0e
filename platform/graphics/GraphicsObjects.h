#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/graphics/Color.h"

// A rectangle of pixels from (Left, Top) up to, but not including, (Right, Bottom).
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TRect&) const = default;
};

// Builds a rectangle from its edges.
inline TRect Rect(int left, int top, int right, int bottom) {
    return TRect{left, top, right, bottom};
}

// The font a canvas writes with. Size is in points at 96 pixels per inch; Name
// is a face name of the Windows world or any installed face.
struct TFont {
    std::string Name = "MS Shell Dlg 2";
    int Size = 8;
    TFontStyles Style = 0;
    TColor Color = clWindowText;

    // The font's em height in pixels (Size points at 96 pixels per inch); a
    // size of 0 means the default 8 points.
    int PixelHeight() const {
        const long long points = Size == 0 ? 8 : std::llabs(static_cast<long long>(Size));
        return static_cast<int>(std::min((points * 96 + 36) / 72, 1000000LL));
    }
};

enum class TBrushStyle { bsSolid, bsClear };

// How a canvas fills areas; a clear brush leaves the background alone,
// also behind text.
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

enum class TPenStyle { psSolid, psClear };

// How a canvas draws outlines; Width pixels wide, drawn inside the shape.
struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
};
