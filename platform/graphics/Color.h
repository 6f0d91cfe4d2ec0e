#pragma once

#include <cstdint>

// Colours in the Windows encoding: 0x00BBGGRR (red in the lowest byte). A high
// byte of 0xFF marks a system colour whose low byte is the system colour index;
// clDefault means "no colour given".
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The colour actually drawn, 0x00BBGGRR: system colours resolve to the
// desktop's standard scheme; clDefault and clNone resolve to `fallback`
// (itself resolved), and the unused high bits of other values are ignored.
TColor ColorToRGB(TColor color, TColor fallback = clWindowText);

// Red, green and blue parts of a resolved colour.
constexpr std::uint8_t GetRValue(TColor rgb) {
    return rgb & 0xFF;
}
constexpr std::uint8_t GetGValue(TColor rgb) {
    return (rgb >> 8) & 0xFF;
}
constexpr std::uint8_t GetBValue(TColor rgb) {
    return (rgb >> 16) & 0xFF;
}
constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return TColor{r} | (TColor{g} << 8) | (TColor{b} << 16);
}

// Font styles as one byte: bold 1, italic 2, underline 4, strike-out 8.
using TFontStyles = std::uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;
