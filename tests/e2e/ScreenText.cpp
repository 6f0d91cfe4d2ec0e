#include "tests/e2e/ScreenText.h"

#include <cmath>

namespace {

// A pixel darker than this in every channel is ink; the ground and the anti-aliased fringes of
// thin strokes are lighter.
constexpr int kInk = 150;
// Ink may stray this share of a character's width out of the character's cell (glyphs wider
// than their advance, and the rounding of the estimated grid).
constexpr double kStray = 0.25;

bool IsInk(const TRgbImage& picture, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * picture.Width + x) * 3;
    return picture.Rgb[at] < kInk && picture.Rgb[at + 1] < kInk && picture.Rgb[at + 2] < kInk;
}

bool RowHasInk(const TRgbImage& picture, int y) {
    for (int x = 0; x < picture.Width; ++x) {
        if (IsInk(picture, x, y)) return true;
    }
    return false;
}

bool ColumnHasInk(const TRgbImage& picture, TPixelSpan row, int x) {
    for (int y = row.First; y <= row.Last; ++y) {
        if (IsInk(picture, x, y)) return true;
    }
    return false;
}

// The characters of a UTF-8 text, one code point each.
std::u32string Characters(const std::string& text) {
    std::u32string characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k) c = c << 6 | (text[i + k] & 0x3F);
        characters += c;
        i += length;
    }
    return characters;
}

// The grid of a table on the screen: where its first character's cell starts and how wide a
// character is, taken from the line with the most characters between its first and last ink.
struct TGrid {
    double Origin = 0, Width = 0;
};

TGrid GridOf(const TRgbImage& picture, const std::vector<TPixelSpan>& rows,
             const std::vector<std::u32string>& lines) {
    TGrid grid;
    std::size_t most = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t first = lines[i].find_first_not_of(U' ');
        const std::size_t last = lines[i].find_last_not_of(U' ');
        const auto runs = InkRuns(picture, rows[i], 0);
        if (first == std::u32string::npos || runs.empty() || last - first + 1 <= most) continue;
        most = last - first + 1;
        grid.Width = static_cast<double>(runs.back().Last + 1 - runs.front().First) / most;
        grid.Origin = runs.front().First - first * grid.Width;
    }
    return grid;
}

bool IsBlank(const std::u32string& line, long character) {
    return character < 0 || character >= static_cast<long>(line.size()) || line[character] == U' ';
}

// What is wrong with one row of a table on the grid; empty when every ink column lies in (or
// within a stray of) the cell of a character that is no blank, and every such cell holds ink.
std::string RowMisalignment(const TRgbImage& picture, TPixelSpan row, const std::u32string& line,
                            const TGrid& grid) {
    const double stray = kStray * grid.Width;
    std::vector<bool> inked(line.size(), false);
    for (int x = 0; x < picture.Width; ++x) {
        if (!ColumnHasInk(picture, row, x)) continue;
        const auto character = static_cast<long>(std::floor((x - grid.Origin) / grid.Width));
        if (!IsBlank(line, character)) {
            inked[character] = true;
            continue;
        }
        const double cellLeft = grid.Origin + character * grid.Width;
        const bool strayFromLeft = !IsBlank(line, character - 1) && x < cellLeft + stray;
        const bool strayFromRight = !IsBlank(line, character + 1) && x >= cellLeft + grid.Width - stray;
        if (!strayFromLeft && !strayFromRight)
            return "ink at x " + std::to_string(x) + ", in the cell of character " +
                   std::to_string(character + 1) + ", which is a blank";
    }
    for (std::size_t k = 0; k < line.size(); ++k) {
        if (line[k] != U' ' && !inked[k])
            return "no ink in the cell of character " + std::to_string(k + 1) + ", which is no blank";
    }
    return {};
}

}  // namespace

std::vector<TPixelSpan> InkRows(const TRgbImage& picture) {
    std::vector<TPixelSpan> rows;
    for (int y = 0; y < picture.Height; ++y) {
        if (!RowHasInk(picture, y)) continue;
        if (!rows.empty() && rows.back().Last == y - 1) {
            rows.back().Last = y;
        } else {
            rows.push_back({y, y});
        }
    }
    return rows;
}

std::vector<TPixelSpan> InkRuns(const TRgbImage& picture, TPixelSpan row, int gap) {
    std::vector<TPixelSpan> runs;
    for (int x = 0; x < picture.Width; ++x) {
        if (!ColumnHasInk(picture, row, x)) continue;
        if (!runs.empty() && x - runs.back().Last <= gap) {
            runs.back().Last = x;
        } else {
            runs.push_back({x, x});
        }
    }
    return runs;
}

std::string TableMisalignment(const TRgbImage& picture, const std::vector<std::string>& lines) {
    std::vector<std::u32string> characters;
    for (const auto& line : lines) characters.push_back(Characters(line));
    const auto rows = InkRows(picture);
    if (rows.size() != lines.size())
        return std::to_string(rows.size()) + " rows of text on the screen for " +
               std::to_string(lines.size()) + " lines";
    const TGrid grid = GridOf(picture, rows, characters);
    if (grid.Width < 2) return "no characters found on the screen";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string wrong = RowMisalignment(picture, rows[i], characters[i], grid);
        if (!wrong.empty())
            return "line " + std::to_string(i + 1) + " (\"" + lines[i] + "\"): " + wrong +
                   " (a character is " + std::to_string(grid.Width) + " pixels wide)";
    }
    return {};
}
