/*
 * Draws text as a grid where each code point gets a cell of the same width, so that columns line
 * up even when some glyphs are wider than others. The constructor splits the text into rows and
 * measures the cells once; size hints, scroll ranges and painting all build on those measures. A
 * resize recomputes the scroll ranges, and painting shifts the grid by the bars' values and draws
 * only the rows and cells that the exposed area needs.
 */
#include "app/form/detail/CharacterGridView.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace detail {

namespace {

// Room between the frame and the grid.
constexpr int kPadding = 4;
// Fewer rows than this would not show a table's header with a row under it.
constexpr int kFewestRows = 3;
constexpr int kNarrowest = 120;

QString Glyph(uint codePoint) {
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1);
}

}  // namespace

TCharacterGridView::TCharacterGridView(const QString& text, QWidget* parent)
    : QAbstractScrollArea(parent), FText(text) {
    setObjectName("details");
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // An empty text splits into one empty piece, which is then dropped, so it gives no rows.
    QStringList rows = text.split('\n');
    if (!rows.isEmpty() && rows.back().isEmpty()) rows.removeLast();  // the last line's own break
    for (const QString& row : rows) {
        // In UCS-4 a character beyond U+FFFF is one element and takes one column, not the two of
        // its UTF-16 pair.
        FRows.push_back(row.toUcs4());
        FColumns = std::max(FColumns, static_cast<int>(FRows.back().size()));
    }
    MeasureCells();
}

void TCharacterGridView::MeasureCells() {
    const QFontMetricsF metrics(font());
    QSet<uint> seen;
    qreal widest = metrics.horizontalAdvance(QLatin1Char('0'));
    for (const auto& row : FRows) {
        for (const uint codePoint : row) {
            // Each distinct code point is measured once, however often the text repeats it.
            if (seen.contains(codePoint)) continue;
            seen.insert(codePoint);
            widest = std::max(widest, metrics.horizontalAdvance(Glyph(codePoint)));
        }
    }
    FCellWidth = std::max<qreal>(widest, 1);
    // At least 1, because paintEvent divides by the row height.
    FRowHeight = std::max(1, static_cast<int>(std::ceil(metrics.lineSpacing())));
    FAscent = static_cast<int>(std::ceil(metrics.ascent()));
}

void TCharacterGridView::SetLimits(int maxWidth, int rows) {
    FMaxWidth = std::max(maxWidth, kNarrowest);
    FShownRows = std::max(rows, kFewestRows);
    updateGeometry();
}

int TCharacterGridView::CellLeft(int column) const {
    // The product is rounded, not the cell width, so that errors do not add up along a row: with
    // cells 7.4 wide, column 10 starts at 4 + 74 = 78, where cells rounded to 7 would put it at
    // 74.
    return kPadding + static_cast<int>(std::lround(column * FCellWidth));
}

int TCharacterGridView::TextWidth() const {
    return CellLeft(FColumns) + kPadding;
}

int TCharacterGridView::TextHeight() const {
    return RowCount() * FRowHeight + 2 * kPadding;
}

QSize TCharacterGridView::sizeHint() const {
    const int frame = 2 * frameWidth();
    const int scrollBar = verticalScrollBar()->sizeHint().width();
    const int rowsShown = std::min(RowCount(), FShownRows);
    // When rows are left out, the vertical bar's width is added so that it does not cover the last
    // columns.
    const int wanted = TextWidth() + frame + (RowCount() > rowsShown ? scrollBar : 0);
    const int width = std::min(wanted, FMaxWidth);
    int height = rowsShown * FRowHeight + 2 * kPadding + frame;
    // The text was cut to the width limit, so a horizontal bar will show; its height is added to
    // keep all the counted rows in sight.
    if (wanted > width) height += horizontalScrollBar()->sizeHint().height();
    return {width, height};
}

QSize TCharacterGridView::minimumSizeHint() const {
    const int rows = std::min(RowCount(), kFewestRows);
    return {std::min(sizeHint().width(), kNarrowest), rows * FRowHeight + 2 * kPadding + 2 * frameWidth()};
}

void TCharacterGridView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TCharacterGridView::UpdateScrollBars() {
    // The room without scroll bars tells which bars are needed; a bar needed takes its room from
    // the other direction, which may then need its bar too. Measuring the viewport as it is would
    // keep bars that an earlier, smaller size needed.
    QSize shown = maximumViewportSize();
    const bool across = TextWidth() > shown.width();
    // With room for 300 x 200, bars 15 thick and a text of 310 x 190, the horizontal bar leaves a
    // height of 185, so the vertical bar is needed too. The room shrinks to 285 x 185 and the
    // ranges end at 25 and 5.
    const bool down = TextHeight() > shown.height() ||
                      (across && TextHeight() > shown.height() - horizontalScrollBar()->sizeHint().height());
    if (down) shown.rwidth() -= verticalScrollBar()->sizeHint().width();
    // The vertical bar alone can make the text too wide: 290 fits in 300, but not in the 285 that
    // remain beside the bar.
    if (across || TextWidth() > shown.width()) shown.rheight() -= horizontalScrollBar()->sizeHint().height();
    horizontalScrollBar()->setRange(0, std::max(0, TextWidth() - shown.width()));
    horizontalScrollBar()->setPageStep(shown.width());
    horizontalScrollBar()->setSingleStep(static_cast<int>(std::ceil(FCellWidth)));
    verticalScrollBar()->setRange(0, std::max(0, TextHeight() - shown.height()));
    verticalScrollBar()->setPageStep(shown.height());
    verticalScrollBar()->setSingleStep(FRowHeight);
}

void TCharacterGridView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const int left = horizontalScrollBar()->value(), top = verticalScrollBar()->value();
    // The first row that reaches into the area: scrolled by 50 with rows 16 high, an area from 0
    // starts at (0 + 50 - 4) / 16 = row 2, whose top lies at -14.
    const int firstRow = std::max(0, (area.top() + top - kPadding) / FRowHeight);
    for (int row = firstRow; row < RowCount(); ++row) {
        const int rowTop = kPadding + row * FRowHeight - top;
        if (rowTop > area.bottom()) break;
        const QList<uint>& cells = FRows[static_cast<std::size_t>(row)];
        // Rows keep their own lengths, so the loop ends at this row's last cell, not at FColumns.
        for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
            const int cellLeft = CellLeft(column) - left;
            if (cellLeft > area.right()) break;
            // Cells to the left are skipped one by one, while the first cell past the right edge
            // ends the row, since those after it lie further right.
            if (cellLeft + FCellWidth < area.left() || cells[column] == ' ') continue;
            const QString glyph = Glyph(cells[column]);
            // A glyph narrower than the cell is centred: 6 wide in a cell of 10, it starts 2 to
            // the right of the cell's edge.
            const qreal centred = cellLeft + (FCellWidth - metrics.horizontalAdvance(glyph)) / 2;
            painter.drawText(QPointF(std::round(centred), rowTop + FAscent), glyph);
        }
    }
}

}  // namespace detail
