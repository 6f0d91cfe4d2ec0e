#pragma once

#include <string>
#include <vector>

#include "tests/e2e/ScreenImage.h"

// Text read off a picture of the screen by where its dark pixels (its ink) lie: dark text on a
// light ground, as the program's boxes draw it.

// A range of pixels, first and last included.
struct TPixelSpan {
    int First = 0, Last = 0;
};

// The rows of text: the runs of pixel rows that hold ink, top to bottom.
std::vector<TPixelSpan> InkRows(const TRgbImage& picture);

// The runs of ink along one row of text, left to right; runs closer than `gap` blank pixel
// columns are one run.
std::vector<TPixelSpan> InkRuns(const TRgbImage& picture, TPixelSpan row, int gap);

// Checks that `picture` shows `lines` (UTF-8) as a table whose columns line up: one row of ink a
// line, and every character in the cell of one grid, the same for every row: the cells of the
// characters that are no blanks hold the ink, and the cells of the blanks none. Columns padded
// with blanks then start and end at the same x in every row. Empty when they do; otherwise what
// the screen shows instead.
std::string TableMisalignment(const TRgbImage& picture, const std::vector<std::string>& lines);
