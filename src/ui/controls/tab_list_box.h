#pragma once

#include "catalog/core/track_list.h"
#include "ui/controls/tab_header.h"

#include <QElapsedTimer>
#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>

#include <array>

namespace kavro {

class TTabListBox;

// What a tab list box drags: its selected rows, named by the list they come from. The drop
// target reads the rows from that list, so the data only means something inside this program.
class TabListDragData : public QMimeData {
    Q_OBJECT

public:
    static constexpr const char* MimeType = "application/x-kavro-tab-list-rows";

    explicit TabListDragData(TTabListBox* source);
    TTabListBox* source() const;

private:
    QPointer<TTabListBox> source_;
};

// A list of tab-separated rows drawn column by column under a TTabHeader. Every column boundary
// stays at a fixed share of the list's width: a divider drag in the header takes the shares
// again, a change of the list's width sets the header's sections again from the shares.
class TTabListBox : public QListView {
    Q_OBJECT

public:
    static constexpr int MaxTabs = 20;
    static constexpr int ColumnsWithoutHeader = 99;
    static constexpr int BatchRows = 20000; // laid out at a time

    explicit TTabListBox(QWidget* parent = nullptr);

    // Shows list's rows and uses its selection.
    void setList(TrackRows* list);
    TrackRows* list() const { return list_; }

    TTabHeader* Header() const { return header_; }
    void SetHeader(TTabHeader* header); // nullptr leaves only the first column

    // Entry i is the right edge of column i + 1, in per cent of the list's width (in pixels
    // of the column's width with TabFixedSize); 0 ends the boundaries.
    const std::array<int, MaxTabs>& Tabs() const { return tabs_; }
    bool TabFixedSize() const { return tabFixedSize_; }
    void SetTabFixedSize(bool fixed) { tabFixedSize_ = fixed; }
    void RecomputeTabs();

    int rowHeight() const { return rowHeight_; }
    void setRowHeight(int height);
    void FitRowsToFont(); // rows 1.3 times the font's pixel height; the header as wide as the list

    bool MultiSelect() const;
    void SetMultiSelect(bool several);

    // Column layout in viewport coordinates: how many columns are drawn, and the right edge
    // of column (from 1) when it starts at left in a row ending at rowRight (exclusive).
    int columnCount() const;
    int columnRight(int column, int left, int rowRight) const;
    // How far the columns are scrolled to the left, and the width they take unscrolled (0
    // without columns): wider than the list, a horizontal scroll bar reaches the rest.
    int columnsScroll() const;
    int columnsWidth() const;

    // Keeps a column (from 1, not the last) wide enough for a text of textWidth pixels at its left
    // edge, whatever its share, which stays as it was; the next column starts after it. A column
    // wide enough by its share is drawn at its share.
    void FitColumn(int column, int textWidth);

    // The row a drop at pos (viewport coordinates) refers to: the row under pos, the row count
    // below the last row, 0 outside the list.
    int dropRow(QPoint pos) const;

    // Typing the first letters of a row finds it by its first column.
    void keyboardSearch(const QString& search) override;
    // Rows are laid out a batch at a time, so a long list shows its first rows at once; a row
    // the batches have not reached yet is scrolled to once they have.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // A widget that stands above the rows, inside the list's frame, while it is shown.
    void SetTopBar(QWidget* bar);

signals:
    // The handler decides whether a drag from source may be dropped at row.
    void dragOverRow(kavro::TTabListBox* source, int row, bool& accept);
    void droppedOnRow(kavro::TTabListBox* source, int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void followWidth();
    void showTopRow(int row);
    QString keyText(int row) const;
    void showDropLine(int row);
    void placeTopBar();
    void placeColumnsBar();
    void scrollWhenLaidOut();
    void layOutAll();

    QPointer<TrackRows> list_;
    QMetaObject::Connection topRowConnection_;
    QPointer<TTabHeader> header_;
    QPointer<QWidget> topBar_;
    QPersistentModelIndex pendingScroll_; // the row to scroll to once it is laid out
    ScrollHint pendingHint_ = EnsureVisible;
    int pendingTries_ = 0;
    std::array<int, MaxTabs> tabs_{};
    std::array<int, MaxTabs> fitted_{}; // the text width FitColumn keeps each column at
    bool tabFixedSize_ = false;
    QScrollBar* columnsBar_ = nullptr;
    bool placingBar_ = false;
    int sharedWidth_ = -1; // the width that the boundaries and the header's sections agree with
    int rowHeight_ = 16;
    int dropLine_ = -1; // row above which the drop place is shown; -1 for none
    QString searchText_;
    QElapsedTimer searchTime_;
};

} // namespace kavro
