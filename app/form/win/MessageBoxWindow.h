#pragma once

#include <memory>
#include <string>

#include "app/framework/MessageBoxes.h"
#include "platform/windows/WinTypes.h"

struct HFONT__;

// A message box of the program on Windows, with or without a details part. It behaves as the box on
// Linux (app/form/MessageBoxDialog.h):
// - the icon at the top left, the text to its right, a line wider than the text area broken at its
//   last blank that fits and a word wider than the area at any character; the text area as wide as
//   the widest line, at most 500 pixels (at 96 per inch) or half the work area, and at most half the
//   work area tall, with a scroll bar beyond that, so that the box always lies wholly on the screen;
// - below, right-aligned, "ОК" (the default button, Enter), "Отмена" when asked for, and
//   "Подробнее…" when the box has details; Esc and the close box answer Cancel;
// - "Подробнее…" unfolds the details below the buttons ("Скрыть подробности" folds them): one line
//   a row, never wrapped, in the fixed-pitch font, as wide as the widest line and up to 16 rows,
//   with scroll bars beyond that, within the work area;
// - Ctrl+C copies the caption, the text and the details, each followed by a rule of 27 hyphens and
//   the whole headed by one, as the system's boxes do (a selection in the details copies itself).
class TMessageBoxWindow {
public:
    static constexpr int kTextMaxWidth = 500;
    static constexpr int kDetailsRows = 16;
    static constexpr int kDetailsButtonId = 3;
    // The text's control has the id of the system's boxes' text.
    static constexpr int kTextId = 0xFFFF;

    // `owner` (may be nullptr) is kept waiting while the box is shown, and the box is centred over it.
    TMessageBoxWindow(HWND owner, std::string caption, std::string text, TMsgButtons buttons, TMsgIcon icon,
                      std::string details);
    ~TMessageBoxWindow();
    TMessageBoxWindow(const TMessageBoxWindow&) = delete;
    TMessageBoxWindow& operator=(const TMessageBoxWindow&) = delete;

    // Shows the box and waits for the answer: OK only when "ОК" was pressed.
    TModalResult ShowModal();

    // For tests, which look at the box without a modal loop: makes and shows the window.
    void Create();
    HWND Handle() const { return FHandle; }
    HWND TextControl() const { return FTextEdit; }
    HWND DetailsControl() const { return FDetailsEdit; }
    HWND DetailsButton() const { return FDetailsButton; }
    bool DetailsShown() const { return FDetailsShown; }
    // Folds or unfolds the details, as "Подробнее…" does.
    void ToggleDetails();
    // What Ctrl+C puts on the clipboard.
    std::string CopiedText() const;
    // Puts CopiedText on the clipboard.
    void CopyToClipboard() const;

private:
    struct TFontDeleter {
        void operator()(HFONT__* font) const;
    };

    static LRESULT __stdcall WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void MeasureText();
    void LayOut();
    void Answer(TModalResult result);
    // A key the box handles itself before the dialog manager: Enter, Esc and Ctrl+C.
    bool HandleKey(WPARAM key);

    HWND FOwner;
    std::string FCaption;
    std::string FText;
    TMsgButtons FButtons;
    TMsgIcon FIcon;
    std::string FDetails;
    HWND FHandle = nullptr;
    HWND FIconControl = nullptr;
    HWND FTextEdit = nullptr;
    HWND FDetailsEdit = nullptr;
    HWND FOkButton = nullptr;
    HWND FCancelButton = nullptr;
    HWND FDetailsButton = nullptr;
    std::unique_ptr<HFONT__, TFontDeleter> FFont;
    std::unique_ptr<HFONT__, TFontDeleter> FFixedFont;
    int FDpi = 96;
    int FTextWidth = 0;
    int FTextHeight = 0;
    bool FTextScrolls = false;
    bool FDetailsShown = false;
    bool FDone = false;
    TModalResult FResult = TModalResult::Cancel;
};
