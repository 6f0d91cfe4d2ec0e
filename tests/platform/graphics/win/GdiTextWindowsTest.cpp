// What the GDI back end does with the system's own calls: the canvas's text is
// exactly what DrawTextW draws for the UTF-16 form of its UTF-8 text, and a
// face the system does not have falls back to the face of its dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/sysutils/win/WinApi.h"
#include "tests/platform/graphics/InkBox.h"

namespace {

constexpr int kWidth = 260;
constexpr int kHeight = 40;

// What GDI draws, without the drawing layer: `text` in black on white, with
// DrawTextW into a DIB section of its own, in the font the layer asks for.
std::vector<std::uint32_t> DrawnBySystem(const std::wstring& text, const wchar_t* face, int pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ firstBitmap = SelectObject(dc, section);
    PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
    const HFONT font =
        CreateFontW(-pixels, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
    const HGDIOBJ firstFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0);
    winapi::RECT area{0, 0, kWidth, kHeight};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_LEFT | DT_NOPREFIX);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> result(first, first + kWidth * kHeight);
    for (std::uint32_t& pixel : result) pixel &= 0xFFFFFF;
    SelectObject(dc, firstFont);
    SelectObject(dc, firstBitmap);
    DeleteObject(font);
    DeleteObject(section);
    DeleteDC(dc);
    return result;
}

// The same text drawn by the layer's canvas, as the same 0x00RRGGBB values.
std::vector<std::uint32_t> DrawnByCanvas(const std::string& text, const std::string& face, int points) {
    TBitmap bitmap;
    MakeWhite(bitmap, kWidth, kHeight);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Name = face;
    canvas.Font.Size = points;
    canvas.Font.Style = fsBold;
    canvas.Font.Color = clBlack;
    canvas.Brush.Style = TBrushStyle::bsClear;
    TRect area = Rect(0, 0, kWidth, kHeight);
    canvas.DrawText(text, area, DT_LEFT);
    std::vector<std::uint32_t> result;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const TColor color = canvas.Pixel(x, y);  // 0x00BBGGRR
            result.push_back(GetBValue(color) | GetGValue(color) << 8 | GetRValue(color) << 16);
        }
    return result;
}

int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
    return count;
}

TEST(GdiTextWindowsTest, CyrillicIsDrawnByDrawTextWAsTheSystemDrawsIt) {
    // 12 points are 16 pixels at 96 pixels per inch.
    const auto canvas = DrawnByCanvas("Обработка базы данных", "MS Shell Dlg 2", 12);
    EXPECT_EQ(Differing(canvas, DrawnBySystem(L"Обработка базы данных", L"MS Shell Dlg 2", 16)), 0);
    // Letters lost on the way (to "?" or to the system's ANSI page) would look otherwise.
    EXPECT_GT(Differing(canvas, DrawnBySystem(L"????????? ???? ??????", L"MS Shell Dlg 2", 16)), 50);
    EXPECT_GT(Differing(canvas, DrawnBySystem(L"", L"MS Shell Dlg 2", 16)), 100);
}

TEST(GdiTextWindowsTest, AFaceTheSystemLacksFallsBackToTheFaceOfItsDialogs) {
    const auto missing = DrawnByCanvas("Отмена (Esc)", "No Such Face Anywhere", 10);
    EXPECT_EQ(Differing(missing, DrawnBySystem(L"Отмена (Esc)", L"MS Shell Dlg 2", 13)), 0);
    // A face name GDI could not hold (32 characters and more) falls back alike.
    const auto tooLong = DrawnByCanvas("Отмена (Esc)", std::string(40, 'X'), 10);
    EXPECT_EQ(Differing(tooLong, missing), 0);
}

TEST(GdiTextWindowsTest, AmpersandsAreLettersNotPrefixes) {
    TBitmap bitmap;
    MakeWhite(bitmap, kWidth, kHeight);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush.Style = TBrushStyle::bsClear;
    TRect withAmpersand = Rect(0, 0, 0, 0);
    TRect without = Rect(0, 0, 0, 0);
    canvas.DrawText("A&B", withAmpersand, DT_CALCRECT);
    canvas.DrawText("AB", without, DT_CALCRECT);
    EXPECT_GT(withAmpersand.Right, without.Right);
    EXPECT_EQ(withAmpersand.Right, canvas.TextWidth("A&B"));
}

}  // namespace
