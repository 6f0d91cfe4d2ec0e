/*
 * Measures a message box's text so that the layout gets a size that fits it. SetLimits stores the
 * bounds and has the layout ask again; sizeHint then takes the natural width, cuts it to the bound
 * and measures the height at that width.
 */
#include "app/form/detail/BoxTextView.h"

#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace detail {

namespace {

// A view narrower than this, or lower than this many lines, shows too little to read.
constexpr int kNarrowest = 120;
constexpr int kLowestLines = 2;

}  // namespace

TBoxTextView::TBoxTextView(const QString& text, QWidget* parent) : QTextEdit(parent) {
    setObjectName("text");
    setFrameShape(QFrame::NoFrame);
    setReadOnly(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::NoFocus);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    setPlainText(text);
}

void TBoxTextView::SetLimits(int maxWidth, int maxHeight) {
    // Limits too small to read are raised: a width of 50 becomes 120.
    FMaxWidth = std::max(maxWidth, kNarrowest);
    FMaxHeight = std::max(maxHeight, kLowestLines * fontMetrics().lineSpacing());
    updateGeometry();
}

// Works on a separate document with the view's font, wrapping and margin, so that trying out a
// width does not disturb the text on the screen.
QSizeF TBoxTextView::LaidOut(qreal width) const {
    QTextDocument probe;
    probe.setDefaultFont(document()->defaultFont());
    probe.setDefaultTextOption(document()->defaultTextOption());
    probe.setDocumentMargin(document()->documentMargin());
    probe.setPlainText(toPlainText());
    probe.setTextWidth(width);
    return {probe.idealWidth(), probe.size().height()};
}

QSize TBoxTextView::sizeHint() const {
    // Rounding up keeps the widest line from wrapping for want of a fraction of a pixel: 210.3
    // becomes 211.
    int width = std::min(static_cast<int>(std::ceil(LaidOut(-1).width())), FMaxWidth);
    int height = static_cast<int>(std::ceil(LaidOut(width).height()));
    if (height > FMaxHeight) {
        // The scroll bar takes its room beside the lines, which keep their width.
        height = FMaxHeight;
        width += verticalScrollBar()->sizeHint().width();
    }
    return QSize(width, height) + QSize(2 * frameWidth(), 2 * frameWidth());
}

QSize TBoxTextView::minimumSizeHint() const {
    const QSize preferred = sizeHint();
    // A short text may be smaller than the least size: a preferred width of 80 stays 80, while 300
    // gives 120.
    return {std::min(preferred.width(), kNarrowest),
            std::min(preferred.height(), kLowestLines * fontMetrics().lineSpacing())};
}

}  // namespace detail
