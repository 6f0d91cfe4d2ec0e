#pragma once

#include <QSize>
#include <QTextEdit>

namespace detail {

// The text of a message box: plain, read-only, on the box's own background, without a frame.
// A line wider than the view breaks at its last blank that fits, and a word wider than the whole
// view breaks at any character, so that no line runs past the view's edge. The preferred size
// fits the text within the limits: as wide as its widest line, as tall as its lines; a text
// taller than the limit scrolls. The keys stay with the box's buttons.
class TBoxTextView : public QTextEdit {
    Q_OBJECT
public:
    TBoxTextView(const QString& text, QWidget* parent);

    // The widest the text is laid out and the tallest the view grows before it scrolls.
    void SetLimits(int maxWidth, int maxHeight);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // The text laid out as the view lays it out, `width` wide (-1: every line unbroken): the
    // width its lines use and its height.
    QSizeF LaidOut(qreal width) const;

    int FMaxWidth = 500;
    int FMaxHeight = 400;
};

}  // namespace detail
