#pragma once

#include <QDialog>
#include <QString>

#include "app/framework/MessageBoxes.h"

class QPushButton;

namespace detail {
class TBoxTextView;
class TCharacterGridView;
}  // namespace detail

// One message box of the program. Its behaviour, which a box on another system follows too:
// - the icon (information or error) at the top left; the text to its right, plain, with its own
//   line breaks; a line wider than the text area breaks at its last blank that fits, and a word
//   wider than the whole area breaks at any character, so that no line runs past the box's edge;
// - the text area is as wide as the text's widest line, at most kTextMaxWidth or half the work
//   area of the screen, and as tall as its lines, at most half that work area; a longer text
//   scrolls inside it, so that the box always lies wholly on the screen;
// - below the text, right-aligned: "ОК", the default button; "Отмена" when asked for; and
//   "Подробнее…" when the box has details. Esc and the close button answer Cancel;
// - the details stay folded until "Подробнее…" unfolds them below the buttons (the button then
//   reads "Скрыть подробности"): one line of the details a row, never wrapped, every character
//   in a cell of one width of the fixed-pitch font so that columns padded with blanks line up,
//   as wide as the widest line and up to kDetailsRows rows, with scroll bars beyond that; the box
//   grows to show them, within the screen's work area;
// - the user may resize the box (by its frame, or by the grip at its bottom right corner while
//   its details are unfolded); the text and the details take the room it gains;
// - Ctrl+C copies the caption, the text and the details, each followed by a rule of 27 hyphens
//   and the whole headed by one, as the system's boxes do.
class TMessageBoxDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTextMaxWidth = 500;
    static constexpr int kDetailsRows = 16;

    // `text` breaks its lines with "\n". `owner` is the window the box is centred over, if any.
    TMessageBoxDialog(const QString& caption, const QString& text, TMsgButtons buttons, TMsgIcon icon,
                      const QString& details, QWidget* owner);

    // The text shown, as given.
    const QString& Text() const { return FText; }
    // What Ctrl+C puts on the clipboard.
    QString CopiedText() const;
    // The answer: OK only when "ОК" was pressed.
    TModalResult Answer() const { return FAnswer; }
    // Folds or unfolds the details, as "Подробнее…" does.
    void ToggleDetails();

private:
    void CreateText(TMsgIcon icon);
    void CreateButtons(TMsgButtons buttons);
    void CreateDetails();
    QRect WorkArea() const;
    // Gives the box the size its parts ask for, within the work area, and keeps it there.
    void FitToWorkArea(bool keepUsersSize);

    QString FText;
    QString FDetails;
    detail::TBoxTextView* FTextView = nullptr;
    detail::TCharacterGridView* FDetailsView = nullptr;
    QPushButton* FDetailsButton = nullptr;
    TModalResult FAnswer = TModalResult::Cancel;
};
