#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <QString>
#include <vector>

namespace detail {

// Plain text shown as a grid: one line of the text a row, never wrapped, and every character in
// a cell of one width, the widest of the text's characters in the system's fixed-pitch font,
// drawn at the middle of its cell. A table whose columns are padded with blanks keeps them lined
// up whatever face the font resolves to, be it flagged fixed-pitch or not, and whatever glyph a
// fallback face lends for a character the face lacks. Scroll bars appear when the view is
// smaller than the text; the arrow and page keys scroll it.
class TCharacterGridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    TCharacterGridView(const QString& text, QWidget* parent);

    // The widest the view asks to be, and how many rows it asks to show.
    void SetLimits(int maxWidth, int rows);

    // The rows shown, as text.
    QString Text() const { return FText; }
    int RowCount() const { return static_cast<int>(FRows.size()); }
    // The x of the left edge of cell `column` within the text, in pixels.
    int CellLeft(int column) const;
    int RowHeight() const { return FRowHeight; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MeasureCells();
    void UpdateScrollBars();
    int TextWidth() const;
    int TextHeight() const;

    QString FText;
    std::vector<QList<uint>> FRows;  // code points of each row
    int FColumns = 0;                // cells of the longest row
    qreal FCellWidth = 1;
    int FRowHeight = 1;
    int FAscent = 0;
    int FMaxWidth = 600;
    int FShownRows = 16;
};

}  // namespace detail
