/*
 * Makes the child windows of the main window from the table MainFormLayout::kControls, then sizes
 * them and gives them fonts. The constructor creates them without place or size, so LayOut has to
 * follow before they can be seen; it runs again when the scale changes. One index ties a table
 * entry to its window in FWindows and to its id, and the lookups by name, id and handle rest on
 * that. The browse button has no table entry and is kept apart in FBrowse.
 */
#include "app/form/win/FormControls.h"

#include "platform/sysutils/Exception.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"
// After WinApi.h: the windowing layer's constants with the system's values.
#include "app/form/win/Dpi.h"
#include "platform/windows/Windows.h"

namespace {

std::wstring Wide(std::string_view text) {
    return Utf8ToWide(text);
}

// SS_NOPREFIX shows an ampersand in a caption as it is instead of underlining the next letter;
// ES_AUTOHSCROLL lets a box take text longer than it is wide.
DWORD ControlStyle(TFormControlKind kind) {
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    switch (kind) {
        case TFormControlKind::Label:
            return child | SS_LEFT | SS_NOPREFIX;
        case TFormControlKind::FilenameEdit:
        case TFormControlKind::Edit:
            return child | WS_TABSTOP | ES_AUTOHSCROLL;
        case TFormControlKind::PasswordEdit:
            return child | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD;
        case TFormControlKind::DefaultButton:
            return child | WS_TABSTOP | BS_DEFPUSHBUTTON;
    }
    return child;
}

const wchar_t* ControlClass(TFormControlKind kind) {
    switch (kind) {
        case TFormControlKind::Label:
            return L"STATIC";
        case TFormControlKind::DefaultButton:
            return L"BUTTON";
        default:
            return L"EDIT";
    }
}

HWND CreateChild(HWND parent, const wchar_t* className, const std::wstring& text, DWORD exStyle, DWORD style,
                 int id) {
    // Place and size are zero until LayOut. For a child window the menu argument carries the
    // control id, which comes back in WM_COMMAND.
    HWND child = CreateWindowExW(exStyle, className, text.c_str(), style, 0, 0, 0, 0, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                 nullptr);
    if (!child) throw Exception("Не удалось создать окно: " + SysErrorMessage(winapi::LastError()));
    return child;
}

HFONT CreateTahoma(int pixels, bool bold) {
    const std::wstring face = Wide(MainFormLayout::kFontFace);
    // A negative height asks for the height of the characters, without the font's internal
    // leading.
    return CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       face.c_str());
}

int TextWidth(HWND window, HFONT font, const std::wstring& text) {
    const HDC dc = winapi::GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    // The old font goes back in first: FontFor may delete the measured one, and a font still
    // selected in a device context cannot be deleted.
    SelectObject(dc, old);
    winapi::ReleaseDC(window, dc);
    return extent.cx;
}

}  // namespace

void TFormControls::TFontDeleter::operator()(HFONT__* font) const {
    DeleteObject(font);
}

TFormControls::TFormControls(HWND parent) : FParent(parent) {
    for (std::size_t i = 0; i < FWindows.size(); ++i) {
        const TFormControl& control = MainFormLayout::kControls[i];
        const bool edit =
            control.Kind != TFormControlKind::Label && control.Kind != TFormControlKind::DefaultButton;
        FWindows[i] =
            CreateChild(parent, ControlClass(control.Kind), Wide(control.Text), edit ? WS_EX_CLIENTEDGE : 0,
                        ControlStyle(control.Kind), kFirstId + static_cast<int>(i));
        if (control.Kind == TFormControlKind::PasswordEdit)
            SendMessageW(FWindows[i], EM_SETPASSWORDCHAR, L'*', 0);
        if (control.Kind == TFormControlKind::FilenameEdit) {
            // Out of the Tab order, as the browse button of the file box is.
            FBrowse = CreateChild(parent, L"BUTTON", Wide(MainFormLayout::kBrowseCaption), 0,
                                  WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, kBrowseId);
        }
    }
}

TFormControls::~TFormControls() {
    // The controls go with the parent window; their fonts must outlive them, so the parent's
    // owner destroys the window before this.
}

void TFormControls::LayOut(int dpi) {
    std::vector<TFont> fonts;
    for (std::size_t i = 0; i < FWindows.size(); ++i) {
        const TFormControl& control = MainFormLayout::kControls[i];
        TFormBounds bounds = control.Bounds;
        if (control.Kind == TFormControlKind::FilenameEdit) {
            // The button takes the right end of the file box's bounds and the edit keeps the rest:
            // bounds 300 wide with a button of 20 leave it 280.
            const int browseLeft = bounds.Left + bounds.Width - MainFormLayout::kBrowseWidth;
            winapi::SetWindowPos(FBrowse, nullptr, ScaledToDpi(browseLeft, dpi), ScaledToDpi(bounds.Top, dpi),
                                 ScaledToDpi(MainFormLayout::kBrowseWidth, dpi),
                                 ScaledToDpi(bounds.Height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
            bounds.Width -= MainFormLayout::kBrowseWidth;
        }
        // Both edges are scaled and then subtracted, so that controls sharing an edge at design
        // size still meet. At 120 pixels per inch, left 10 and width 11 give 26 - 13 = 13, where
        // scaling the width alone would give 14.
        const int width = ScaledToDpi(bounds.Left + bounds.Width, dpi) - ScaledToDpi(bounds.Left, dpi);
        winapi::SetWindowPos(FWindows[i], nullptr, ScaledToDpi(bounds.Left, dpi),
                             ScaledToDpi(bounds.Top, dpi), width,
                             ScaledToDpi(bounds.Top + bounds.Height, dpi) - ScaledToDpi(bounds.Top, dpi),
                             SWP_NOZORDER | SWP_NOACTIVATE);
        fonts.emplace_back(FontFor(control, dpi));
        SendMessageW(FWindows[i], WM_SETFONT, reinterpret_cast<WPARAM>(fonts.back().get()), TRUE);
        if (control.Kind == TFormControlKind::FilenameEdit) {
            SendMessageW(FBrowse, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.back().get()), TRUE);
        }
    }
    // The controls hold the new fonts now: the old ones may go.
    FFonts = std::move(fonts);
}

HFONT__* TFormControls::FontFor(const TFormControl& control, int dpi) {
    int pixels = ScaledToDpi(control.FontPixels, dpi);
    HFONT font = CreateTahoma(pixels, control.Bold);
    if (control.Kind != TFormControlKind::Label) return font;
    // The bounds were measured with Tahoma; a wider face that stands in for it gets smaller sizes
    // until the caption fits.
    const std::wstring text = Wide(control.Text);
    const int width = ScaledToDpi(control.Bounds.Width, dpi);
    // Each round drops one pixel, down to 8 design pixels: at 144 per inch an 11 pixel label
    // starts at 17 and stops at 12 at the latest, even if the caption is still too wide. Rejected
    // fonts are deleted here; the one returned belongs to the caller.
    while (TextWidth(FParent, font, text) > width && pixels > ScaledToDpi(8, dpi)) {
        DeleteObject(font);
        font = CreateTahoma(--pixels, control.Bold);
    }
    return font;
}

HWND TFormControls::Control(std::string_view name) const {
    if (name == "FilenameEdit1.Browse") return FBrowse;
    for (std::size_t i = 0; i < FWindows.size(); ++i) {
        if (MainFormLayout::kControls[i].Name == name) return FWindows[i];
    }
    return nullptr;
}

const TFormControl* TFormControls::Description(int id) const {
    // Id 102 gives index 2; the browse button's 99 gives -1 and falls out of the range, as do IDOK
    // and IDCANCEL.
    const int index = id - kFirstId;
    if (index < 0 || index >= static_cast<int>(FWindows.size())) return nullptr;
    return &MainFormLayout::kControls[static_cast<std::size_t>(index)];
}

const TFormControl* TFormControls::Description(HWND control) const {
    for (std::size_t i = 0; i < FWindows.size(); ++i) {
        if (FWindows[i] == control) return &MainFormLayout::kControls[i];
    }
    return nullptr;
}
