#pragma once

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QString>

#include <vector>

namespace kavro {

class TTabListBox;

// A run of a column's text between tilde markups.
struct TextPiece {
    QString text;
    bool black = false; // follows a tilde with a control character (code 0 to 20)
};

using ColumnPieces = std::vector<TextPiece>;

// The columns of a row as they are drawn: at most `columns` of them, none after the text ends.
// A tilde and the character after it are markup and never drawn.
std::vector<ColumnPieces> SplitRow(const QString& row, int columns);

// The pieces of a column as they are drawn in width pixels: those that fit, then the first that
// does not, cut short with an ellipsis, so that a cut text shows it is cut.
ColumnPieces FittedPieces(const ColumnPieces& pieces, int width, const QFontMetrics& metrics);

// Draws the rows of a tab list box column by column under its header.
class TTabRowDelegate : public QAbstractItemDelegate {
    Q_OBJECT

public:
    explicit TTabRowDelegate(TTabListBox* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TTabListBox* list_;
};

} // namespace kavro
