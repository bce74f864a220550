/*
 * Draws one list row as columns of coloured text pieces. For a row the view wants drawn, paint
 * takes the display text from the model, has SplitRow cut it at tabs and tilde markup, and
 * shortens the visible columns through FittedPieces. The list box supplies the column count,
 * column edges, scroll offset and row height, so the delegate keeps no layout of its own.
 */
#include "ui/controls/tab_row_delegate.h"

#include "ui/controls/tab_list_box.h"

#include <QPainter>

namespace kavro {

// Black carries on across tabs: "ab", a tilde, a character of code 1, "cd", a tab and "ef" give a
// plain "ab" and a black "cd", then a black "ef" in the second column. An empty column between two
// tabs keeps its place as an entry without pieces, while a tab that ends the row adds no entry.
std::vector<ColumnPieces> SplitRow(const QString& row, int columns) {
    std::vector<ColumnPieces> result;
    bool black = false; // once set, to the end of the row
    qsizetype pos = 0;
    for (int i = 0; i < columns && pos < row.size(); ++i) {
        const qsizetype tab = row.indexOf(u'\t', pos);
        const qsizetype end = tab < 0 ? row.size() : tab;
        ColumnPieces pieces;
        QString piece;
        const auto flush = [&] {
            if (!piece.isEmpty())
                pieces.push_back({piece, black});
            piece.clear();
        };
        for (qsizetype k = pos; k < end; ++k) {
            if (row[k] != u'~') {
                piece += row[k];
                continue;
            }
            flush();
            // The increment inside the test skips the character after the tilde whatever its code.
            // The bound keeps a tilde just before a tab from reaching into the next column.
            if (k + 1 < end && row[++k].unicode() <= 20)
                black = true;
        }
        flush();
        result.push_back(std::move(pieces));
        pos = end + 1;
    }
    return result;
}

ColumnPieces FittedPieces(const ColumnPieces& pieces, int width, const QFontMetrics& metrics) {
    int whole = 0;
    for (const TextPiece& piece : pieces)
        whole += metrics.horizontalAdvance(piece.text);
    if (whole <= width)
        return pieces;
    ColumnPieces fitted;
    int left = width;
    for (const TextPiece& piece : pieces) {
        const int advance = metrics.horizontalAdvance(piece.text);
        // With a width of 100 and pieces of 60 and 70 pixels, the first is kept and leaves 40, and
        // the second is elided into those 40.
        if (advance < left) {
            fitted.push_back(piece);
            left -= advance;
            continue;
        }
        fitted.push_back({metrics.elidedText(piece.text, Qt::ElideRight, left), piece.black});
        break;
    }
    return fitted;
}

TTabRowDelegate::TTabRowDelegate(TTabListBox* list) : QAbstractItemDelegate(list), list_(list) {}

void TTabRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    QColor background = option.palette.color(QPalette::Base);
    QColor text = option.palette.color(QPalette::Text);
    if (selected && (option.state & QStyle::State_HasFocus)) {
        background = option.palette.color(QPalette::Highlight);
        text = option.palette.color(QPalette::HighlightedText);
    } else if (selected) {
        text = QColor(255, 0, 0);
    }
    const QRect row = option.rect;
    painter->save();
    painter->fillRect(row, background);
    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);
    const int textHeight = metrics.size(Qt::TextSingleLine, QStringLiteral("T")).height();
    const int y = (row.top() + row.top() + row.height() - textHeight) / 2;
    const int rowRight = row.left() + row.width();
    // Columns have to be walked in order, because each right edge is worked out from where its
    // column starts. A column scrolled out of view is not drawn but still moves x on.
    int x = row.left() - list_->columnsScroll();
    const auto columns = SplitRow(index.data(Qt::DisplayRole).toString(), list_->columnCount());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int right = list_->columnRight(static_cast<int>(i) + 1, x, rowRight);
        const QRect clip = QRect(x, y, right - x, row.top() + row.height() - y).intersected(row);
        if (!clip.isEmpty()) {
            painter->setClipRect(clip);
            int pieceX = x;
            for (const TextPiece& piece : FittedPieces(columns[i], right - x, metrics)) {
                painter->setPen(piece.black && !selected ? QColor(Qt::black) : text);
                painter->drawText(pieceX, y + metrics.ascent(), piece.text);
                pieceX += metrics.horizontalAdvance(piece.text);
            }
        }
        x = right + 4;
    }
    painter->restore();
}

QSize TTabRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {1, list_->rowHeight()};
}

} // namespace kavro
