#pragma once

#include <algorithm>

#include "platform/graphics/Bitmap.h"

// The smallest rectangle holding every pixel of `area` whose colour differs
// from `background`; an empty rectangle when there is none.
inline TRect InkBox(const TBitmap& bitmap, const TRect& area, TColor background) {
    TRect box{area.Right, area.Bottom, area.Left, area.Top};
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            if (bitmap.Canvas().Pixel(x, y) == background) continue;
            box.Left = std::min(box.Left, x);
            box.Top = std::min(box.Top, y);
            box.Right = std::max(box.Right, x + 1);
            box.Bottom = std::max(box.Bottom, y + 1);
        }
    }
    return box.IsEmpty() ? TRect{} : box;
}

// Counts the pixels of `area` that have exactly `color`.
inline int CountColor(const TBitmap& bitmap, const TRect& area, TColor color) {
    int count = 0;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) count += bitmap.Canvas().Pixel(x, y) == color;
    }
    return count;
}

// A bitmap of the given size, painted white.
inline void MakeWhite(TBitmap& bitmap, int width, int height) {
    bitmap.SetSize(width, height);
    bitmap.Canvas().Brush = TBrush{clWhite, TBrushStyle::bsSolid};
    bitmap.Canvas().FillRect(Rect(0, 0, width, height));
}
