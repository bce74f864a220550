#include "ui/controls/tab_list_box.h"

#include "catalog/core/display_text.h"
#include "catalog/core/text.h"
#include "ui/controls/tab_row_delegate.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace kavro {
namespace {

// num / den (den > 0) to the nearest whole number, halves to the even neighbour.
int RoundHalfEven(std::int64_t num, std::int64_t den) {
    std::int64_t quotient = num / den;
    std::int64_t remainder = num % den;
    if (remainder < 0) {
        --quotient;
        remainder += den;
    }
    if (2 * remainder > den || (2 * remainder == den && quotient % 2 != 0))
        ++quotient;
    return static_cast<int>(quotient);
}

bool RightButtonOnly(const QMouseEvent* event) {
    const Qt::MouseButtons held = event->buttons() | event->button();
    return (held & Qt::RightButton) && !(held & Qt::LeftButton);
}

} // namespace

TabListDragData::TabListDragData(TTabListBox* source) : source_(source) {
    setData(MimeType, source->objectName().toUtf8());
}

TTabListBox* TabListDragData::source() const {
    return source_;
}

TTabListBox::TTabListBox(QWidget* parent) : QListView(parent) {
    setItemDelegate(new TTabRowDelegate(this));
    setUniformItemSizes(true);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setVerticalScrollMode(ScrollPerItem);
    // The columns scroll, not the rows: a scroll bar of the list's own, below the rows, moves
    // the columns and the header.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    columnsBar_ = new QScrollBar(Qt::Horizontal, this);
    columnsBar_->hide();
    connect(columnsBar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (header_)
            header_->setOffset(value);
        viewport()->update();
    });
    setDragDropMode(DragDrop);
    setDropIndicatorShown(false); // the drop place is our own insertion line
    SetMultiSelect(false);
    // The view lays out every row whenever the rows change; a million rows take tens of
    // milliseconds in one pass.
    setLayoutMode(Batched);
    setBatchSize(BatchRows);
}

void TTabListBox::setList(TrackRows* list) {
    disconnect(topRowConnection_);
    list_ = list;
    setModel(list);
    if (!list)
        return;
    // The view made a selection model of its own; the rows' selection lives in the list.
    QItemSelectionModel* made = selectionModel();
    setSelectionModel(list->selection());
    if (made && made != list->selection() && made->parent() == this)
        delete made;
    topRowConnection_ = connect(list, &TrackRows::topRowRequested, this, &TTabListBox::showTopRow);
}

void TTabListBox::SetHeader(TTabHeader* header) {
    if (header_)
        disconnect(header_, &TTabHeader::dividerDragged, this, nullptr);
    header_ = header;
    if (header) {
        // A header reports its drags to one list only.
        disconnect(header, &TTabHeader::dividerDragged, nullptr, nullptr);
        connect(header, &TTabHeader::dividerDragged, this, &TTabListBox::RecomputeTabs);
    }
    RecomputeTabs();
}

void TTabListBox::RecomputeTabs() {
    const QScopeGuard scrollRange([this] { placeColumnsBar(); });
    // A list without width has no shares to take; the old boundaries stay.
    if (header_ && width() > 0) {
        sharedWidth_ = width();
        const int sections = std::min(header_->count(), MaxTabs);
        int sum = 0;
        for (int i = 0; i < sections; ++i) {
            const int w = header_->sectionWidth(i);
            if (w < 1)
                continue;
            if (tabFixedSize_) {
                tabs_[i] = w;
            } else {
                tabs_[i] = RoundHalfEven(std::int64_t{sum + w} * 100, width());
                sum += w;
            }
        }
    }
    viewport()->update();
}

void TTabListBox::setRowHeight(int height) {
    rowHeight_ = height;
    scheduleDelayedItemsLayout(); // also drops the cached size of the uniform rows
}

void TTabListBox::FitRowsToFont() {
    setRowHeight(RoundHalfEven(std::int64_t{std::abs(QFontInfo(font()).pixelSize())} * 13, 10));
    if (header_)
        header_->resize(width(), header_->height());
}

bool TTabListBox::MultiSelect() const {
    return selectionMode() == ExtendedSelection;
}

void TTabListBox::SetMultiSelect(bool several) {
    setSelectionMode(several ? ExtendedSelection : SingleSelection);
}

int TTabListBox::columnCount() const {
    if (!header_)
        return ColumnsWithoutHeader;
    return std::min(header_->count(), MaxTabs);
}

int TTabListBox::columnRight(int column, int left, int rowRight) const {
    if (!header_ || column >= columnCount())
        return rowRight;
    const int tab = tabs_[static_cast<std::size_t>(column - 1)];
    if (tabFixedSize_)
        return left + tab - 3;
    // Boundaries are shares of the whole control, measured from its left edge and moved by the
    // columns' scrolling; a column fitted to a text is never drawn narrower than it.
    const int right =
        RoundHalfEven(std::int64_t{width()} * tab, 100) - 3 - viewport()->x() - columnsScroll();
    return std::max(right, left + fitted_[static_cast<std::size_t>(column - 1)]);
}

int TTabListBox::columnsScroll() const {
    return columnsBar_->value();
}

int TTabListBox::columnsWidth() const {
    const int columns = columnCount();
    if (!header_ || columns < 2)
        return 0;
    int left = -columnsScroll();
    for (int column = 1; column < columns; ++column)
        left = columnRight(column, left, 0) + 4;
    // The last column runs to the row's end: room for about ten characters (a CD ID).
    return left + columnsScroll() + fontMetrics().averageCharWidth() * 10;
}

// Shown while the columns are wider than the rows' area, below it.
void TTabListBox::placeColumnsBar() {
    if (std::exchange(placingBar_, true))
        return; // showing or hiding the bar resizes the rows' area, which places it again
    const QScopeGuard done([this] { placingBar_ = false; });
    const int extra = columnsWidth() - viewport()->width();
    const bool shown = header_ && extra > 0;
    columnsBar_->setRange(0, std::max(0, extra));
    columnsBar_->setPageStep(std::max(1, viewport()->width()));
    columnsBar_->setSingleStep(std::max(1, rowHeight_));
    if (shown != columnsBar_->isVisible()) {
        columnsBar_->setVisible(shown);
        placeTopBar();
    }
    if (shown)
        columnsBar_->setGeometry(viewport()->x(), viewport()->geometry().bottom() + 1,
                                 viewport()->width(), columnsBar_->sizeHint().height());
}

void TTabListBox::FitColumn(int column, int textWidth) {
    if (!header_ || tabFixedSize_ || column < 1 || column >= columnCount())
        return;
    const int left = column == 1 ? -columnsScroll() : columnRight(column - 1, 0, 0) + 4;
    const int before = columnRight(column, left, 0);
    fitted_[static_cast<std::size_t>(column - 1)] = textWidth;
    if (columnRight(column, left, 0) == before)
        return; // drawn as it was: the header keeps the widths it has
    followWidth();
    viewport()->update();
}

int TTabListBox::dropRow(QPoint pos) const {
    if (!viewport()->rect().contains(pos))
        return 0;
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? index.row() : (list_ ? list_->count() : 0);
}

void TTabListBox::keyboardSearch(const QString& search) {
    if (!list_ || list_->count() == 0 || search.isEmpty())
        return;
    const bool fresh =
        !searchTime_.isValid() || searchTime_.elapsed() > QApplication::keyboardInputInterval();
    searchTime_.start();
    searchText_ = fresh ? search : searchText_ + search;
    // Typing one letter again and again steps through the rows that begin with it.
    const bool sameLetter = searchText_.count(searchText_.front()) == searchText_.size();
    const QString wanted = sameLetter ? searchText_.left(1) : searchText_;
    const int count = list_->count();
    const int current = list_->currentRow();
    const int start = current < 0 ? 0 : (fresh || sameLetter ? current + 1 : current) % count;
    for (int k = 0; k < count; ++k) {
        const int row = (start + k) % count;
        if (keyText(row).startsWith(wanted, Qt::CaseInsensitive)) {
            setCurrentIndex(list_->index(row, 0));
            return;
        }
    }
}

QString TTabListBox::keyText(int row) const {
    return DisplayText(FieldText(1, CutText(list_->text(row)), "\t"));
}

void TTabListBox::SetTopBar(QWidget* bar) {
    topBar_ = bar;
    bar->setParent(this);
    bar->installEventFilter(this);
    placeTopBar();
}

void TTabListBox::placeTopBar() {
    const bool shown = topBar_ && !topBar_->isHidden();
    const int height = shown ? topBar_->sizeHint().height() : 0;
    const int bar = columnsBar_->isVisible() ? columnsBar_->sizeHint().height() : 0;
    setViewportMargins(0, height, 0, bar);
    if (shown) // above the rows, beside the scroll bar's top
        topBar_->setGeometry(viewport()->x(), contentsRect().top(), viewport()->width(), height);
}

bool TTabListBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == topBar_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        placeTopBar();
    return QListView::eventFilter(watched, event);
}

void TTabListBox::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    placeTopBar();
    // A hidden list gets its resize late, so compare with the width last followed.
    if (width() != sharedWidth_)
        followWidth();
    placeColumnsBar();
}

void TTabListBox::followWidth() {
    sharedWidth_ = width();
    if (!header_)
        return;
    header_->resize(width(), header_->height());
    if (tabFixedSize_)
        return;
    // Each section ends where its column is drawn to, 3 pixels right of its right edge.
    const int sections = std::min(header_->count(), MaxTabs);
    int sum = 0;
    int left = -columnsScroll();
    for (int i = 0; i < sections && tabs_[static_cast<std::size_t>(i)] != 0; ++i) {
        const int right = columnRight(i + 1, left, 0);
        const int edge = i + 1 < columnCount()
                             ? right + 3 + viewport()->x() + columnsScroll()
                             : RoundHalfEven(std::int64_t{width()} * tabs_[std::size_t(i)], 100);
        header_->setSectionWidth(i, edge - sum);
        sum += header_->sectionWidth(i);
        left = right + 4;
    }
}

void TTabListBox::scrollTo(const QModelIndex& index, ScrollHint hint) {
    pendingScroll_ = QPersistentModelIndex();
    if (index.isValid() && visualRect(index).isEmpty()) {
        pendingScroll_ = index;
        pendingHint_ = hint;
        pendingTries_ = 0;
        QTimer::singleShot(0, this, &TTabListBox::scrollWhenLaidOut);
        return;
    }
    QListView::scrollTo(index, hint);
}

void TTabListBox::scrollWhenLaidOut() {
    // Each turn of the event loop lays out one more batch; a row the batches stopped short of
    // (a million rows are 50 batches) is laid out with all the others at once.
    constexpr int MostTries = 1000;
    if (!pendingScroll_.isValid())
        return;
    if (visualRect(pendingScroll_).isEmpty()) {
        if (++pendingTries_ < MostTries) {
            QTimer::singleShot(0, this, &TTabListBox::scrollWhenLaidOut);
            return;
        }
        layOutAll();
    }
    const QModelIndex target = pendingScroll_;
    pendingScroll_ = QPersistentModelIndex();
    QListView::scrollTo(target, pendingHint_);
}

void TTabListBox::showTopRow(int row) {
    if (!list_ || row < 0 || row >= list_->count())
        return;
    // The commands that ask for a top row (an order, a find) show it before they end.
    const QModelIndex index = list_->index(row, 0);
    if (visualRect(index).isEmpty())
        layOutAll();
    scrollTo(index, PositionAtTop);
}

void TTabListBox::layOutAll() {
    setLayoutMode(SinglePass);
    doItemsLayout();
    setLayoutMode(Batched);
}

void TTabListBox::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (dropLine_ < 0 || !list_)
        return;
    int y = 0;
    if (dropLine_ < list_->count())
        y = visualRect(list_->index(dropLine_, 0)).top();
    else if (list_->count() > 0)
        y = visualRect(list_->index(list_->count() - 1, 0)).bottom() + 1;
    QPainter painter(viewport());
    painter.fillRect(QRect(0, y - 1, viewport()->width(), 2), palette().color(QPalette::Text));
}

void TTabListBox::mousePressEvent(QMouseEvent* event) {
    if (!RightButtonOnly(event)) {
        QListView::mousePressEvent(event);
        return;
    }
    // The right button toggles one row and leaves the others and the current row alone.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (MultiSelect() && index.isValid())
        selectionModel()->select(index, QItemSelectionModel::Toggle);
    event->accept();
}

void TTabListBox::mouseMoveEvent(QMouseEvent* event) {
    if (!RightButtonOnly(event))
        QListView::mouseMoveEvent(event);
}

void TTabListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (!RightButtonOnly(event))
        QListView::mouseReleaseEvent(event);
}

void TTabListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // A quick second right press is a double click, not another toggle.
    if (!RightButtonOnly(event))
        QListView::mouseDoubleClickEvent(event);
}

void TTabListBox::startDrag(Qt::DropActions) {
    auto* drag = new QDrag(this);
    drag->setMimeData(new TabListDragData(this));
    drag->exec(Qt::MoveAction);
}

void TTabListBox::dragEnterEvent(QDragEnterEvent* event) {
    // Accepting the entry lets the moves through; each move asks the handler.
    if (qobject_cast<const TabListDragData*>(event->mimeData()))
        event->accept();
    else
        event->ignore();
}

void TTabListBox::dragMoveEvent(QDragMoveEvent* event) {
    QListView::dragMoveEvent(event); // scrolls near the edges
    const auto* data = qobject_cast<const TabListDragData*>(event->mimeData());
    const int row = dropRow(event->position().toPoint());
    bool accept = false;
    if (data)
        emit dragOverRow(data->source(), row, accept);
    showDropLine(accept ? row : -1);
    if (accept) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TTabListBox::dragLeaveEvent(QDragLeaveEvent* event) {
    QListView::dragLeaveEvent(event);
    showDropLine(-1);
}

void TTabListBox::dropEvent(QDropEvent* event) {
    stopAutoScroll();
    setState(NoState);
    showDropLine(-1);
    const auto* data = qobject_cast<const TabListDragData*>(event->mimeData());
    if (!data) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit droppedOnRow(data->source(), dropRow(event->position().toPoint()));
}

void TTabListBox::showDropLine(int row) {
    if (row == dropLine_)
        return;
    dropLine_ = row;
    viewport()->update();
}

} // namespace kavro
