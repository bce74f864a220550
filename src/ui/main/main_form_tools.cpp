/*
 * Joins the catalogue list to its filter, the duplicates window and the drops on the selection.
 * The list shows either the whole catalogue or the filter's rows; shownCatalogue() makes that
 * choice for the other methods, and showFiltered() puts the result into the list when the filter
 * starts or ends. connectTools() has to run before the rest, as it creates the filter they ask,
 * and itself needs the controls to exist.
 */
#include "ui/main/main_form.h"

#include "catalog/core/display_text.h"
#include "selection/selection_drag.h"
#include "tools/catalogue_filter.h"
#include "tools/catalogue_watch.h"
#include "tools/duplicate_list.h"
#include "ui/controls/tab_list_box.h"
#include "ui/tools/duplicates_window.h"
#include "ui/tools/filter_box.h"

#include <QLabel>

#include <algorithm>

namespace kavro {

// The watch comes first because the filter and the duplicate list are both built on it. The window
// is the Qt parent of all three.
void TMainForm::connectTools() {
    watch_ = new CatalogueWatch(state_, this);
    filter_ = new CatalogueFilter(*watch_, CatalogueFilter::BackgroundFrom, this);
    duplicates_ = new DuplicateList(*watch_, this);

    connect(FilterBox, &TFilterBox::filterChanged, this,
            [this](const QString& text) { filter_->setText(StoredText(text)); });
    // From the box the keys go on in the rows, at the first one unless one is chosen.
    connect(FilterBox, &TFilterBox::leaveToList, this, [this] {
        // Asked for at the moment of leaving, since the filter may have started or ended since the
        // connection was made.
        TrackRows& list = shownCatalogue();
        if (list.count() > 0 && list.selection()->selection().isEmpty()) {
            // currentRow() can be negative when no row is current: -1 becomes row 0, while a
            // current row 3 that isn't selected stays 3.
            const int row = std::max(list.currentRow(), 0);
            list.setCurrentRow(row);
            list.setSelected(row, true);
        }
        all->setFocus(Qt::TabFocusReason);
    });
    connect(filter_, &CatalogueFilter::activeChanged, this, &TMainForm::showFiltered);
    connect(filter_, &CatalogueFilter::totalChanged, this,
            [this](const std::string& text) { AllTotal->setText(DisplayText(text)); });
}

// Rows of catalogue tracks dropped from elsewhere than the catalogue list itself (the rows a
// filter shows, the duplicates' tracks) are added as the catalogue's are.
void TMainForm::connectDrops() {
    connect(
        sel, &TTabListBox::dragOverRow, this, [this](TTabListBox* source, int row, bool& accept) {
            // The order of the tests matters: the source's list is used only once it is known to
            // exist. The answer goes back through the reference, so the connection must stay a
            // direct one.
            accept = source && source->list() &&
                     CanDropOnSelection(
                         state_, holdsCatalogueTracks(source) ? state_.all : *source->list(), row);
        });
    connect(sel, &TTabListBox::droppedOnRow, this, [this](TTabListBox* source, int row) {
        if (!source || !source->list())
            return;
        // Both ways pass the source's own list, because the dragged rows are numbered and selected
        // there. Rows moved within the selection take the second way.
        if (holdsCatalogueTracks(source))
            DropTracks(state_, *source->list(), row);
        else
            DropOnSelection(state_, *source->list(), row);
    });
}

// The reference is right only until the filter starts or ends, so ask again after anything that
// may change it.
TrackRows& TMainForm::shownCatalogue() {
    return filter_->active() ? filter_->shown() : state_.all;
}

// The catalogue list counts whether filtered or not. The duplicates window may be closed, hence
// the test before its list is compared.
bool TMainForm::holdsCatalogueTracks(const TTabListBox* list) const {
    return list == all || (duplicatesWindow_ && list == duplicatesWindow_->Tracks);
}

void TMainForm::showFiltered(bool active) {
    all->setList(&shownCatalogue());
    AllTotal->setText(DisplayText(active ? filter_->totalText() : state_.allTotal()));
    if (active)
        return;
    // The rows chosen in the filter stay chosen in the whole catalogue, in view.
    const int row = state_.all.currentRow();
    // Negative when the catalogue has no current row; the view then stays where it is.
    if (row >= 0)
        all->scrollTo(state_.all.index(row, 0), QAbstractItemView::PositionAtCenter);
}

void TMainForm::showDuplicates() {
    // Closing the window deletes it and the QPointer turns null, so the next call builds and
    // connects a new one. An open window is just raised, and searched again.
    if (!duplicatesWindow_) {
        duplicatesWindow_ = new TDuplicatesWindow(*duplicates_, this);
        duplicatesWindow_->setAttribute(Qt::WA_DeleteOnClose);
        connect(duplicatesWindow_, &TDuplicatesWindow::showInCatalogue, this,
                &TMainForm::showCatalogueTrack);
    }
    duplicatesWindow_->show();
    duplicatesWindow_->raise();
    duplicatesWindow_->activateWindow();
    duplicatesWindow_->findAgain();
}

void TMainForm::showCatalogueTrack(const TSong* song) {
    // The filter is left alone when it already shows the track.
    if (filter_->active() && filter_->shown().find(song) < 0)
        FilterBox->clearFilter();
    TrackRows& list = shownCatalogue();
    const int row = list.find(song);
    // The track is in neither list, for instance because it has left the catalogue; the selection
    // and focus stay untouched.
    if (row < 0)
        return;
    list.clearSelection();
    list.setCurrentRow(row);
    list.setSelected(row, true);
    all->scrollTo(list.index(row, 0), QAbstractItemView::PositionAtCenter);
    // The request can come from the duplicates window, which is the active one then; focus in the
    // list takes effect for the keyboard only in the active window.
    activateWindow();
    all->setFocus(Qt::OtherFocusReason);
}

} // namespace kavro
