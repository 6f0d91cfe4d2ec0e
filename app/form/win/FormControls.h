#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "app/framework/MainFormLayout.h"
#include "platform/windows/WinTypes.h"

struct HFONT__;

// The main window's controls on Windows, made from the shared description in its order (which is
// the Tab order of the dialog manager) and laid out for a number of pixels per inch: the system's
// static, edit and button controls, each with its Tahoma font. A label whose caption is wider than
// its bounds in the font that stands for Tahoma gets a smaller size, so that no caption is cut.
class TFormControls {
public:
    // Control ids: the description's index plus kFirstId; the file box's "…" has kBrowseId.
    static constexpr int kFirstId = 100;
    static constexpr int kBrowseId = 99;

    explicit TFormControls(HWND parent);
    ~TFormControls();
    TFormControls(const TFormControls&) = delete;
    TFormControls& operator=(const TFormControls&) = delete;

    // Places every control and gives it its font for `dpi` pixels per inch.
    void LayOut(int dpi);

    // The control of that name, "FilenameEdit1.Browse" for the "…" button; nullptr for none.
    HWND Control(std::string_view name) const;
    // The description of the control with that id, nullptr for the "…" button and unknown ids.
    const TFormControl* Description(int id) const;
    // The description of that window, nullptr where it is none of the description's.
    const TFormControl* Description(HWND control) const;

private:
    struct TFontDeleter {
        void operator()(HFONT__* font) const;
    };
    using TFont = std::unique_ptr<HFONT__, TFontDeleter>;

    HFONT__* FontFor(const TFormControl& control, int dpi);

    HWND FParent;
    std::array<HWND, MainFormLayout::kControls.size()> FWindows{};
    HWND FBrowse = nullptr;
    // The fonts of the current layout; replaced as a whole when the pixels per inch change.
    std::vector<TFont> FFonts;
};
