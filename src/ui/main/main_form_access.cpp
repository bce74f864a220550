// What the main window gives screen readers and the keyboard beyond its captions and places:
// names for the controls that show only a picture, the regions F6 goes round, F10 for the menu.
#include "ui/main/main_form.h"

#include "ui/controls/slider.h"
#include "ui/controls/tab_header.h"
#include "ui/controls/tab_list_box.h"
#include "ui/main/named_menu_item.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSplitter>
#include <QToolButton>

namespace kavro {

void TMainForm::buildAccess() {
    // A picture button is named by the words of its hint; the play button's hint tells what it
    // plays, so its name is the short one and the hint stays its description.
    for (QToolButton* button : {SetupBtn, ClearListBtn, LoadListBtn, SaveListBtn, EditTrackBtn,
                                FindBtn, BtnPause, btnStop, btnPrev, btnNext})
        button->setAccessibleName(button->toolTip().trimmed());
    BtnPlay->setAccessibleName("Play");
    all->setAccessibleName("Catalogue");
    sel->setAccessibleName("Selection");
    CatalogueHeader->setAccessibleName("Catalogue columns");
    SelectionHeader->setAccessibleName("Selection columns");
    ListsSplitter->handle(1)->setAccessibleName("Divider between the lists");
    PlayButtons->setAccessibleName("Player");
    PositionSlider->setAccessibleName("Position");
    Volume->setAccessibleName("Volume");
    PlayOfs->parentWidget()->setAccessibleName("Elapsed time");
    PlayLen->parentWidget()->setAccessibleName("Track length");
    PlayingTrackName->setAccessibleName("Playing track");
    // The item's caption is blanks, so that it shows as an empty line; it is not empty to a
    // screen reader.
    SetAccessibleName(findChild<QAction*>("importTracksAction"), "Import CD");

    regions_.add({all});
    regions_.add({sel});
    regions_.add({SortBy});
    regions_.add({SetupBtn, ClearListBtn, LoadListBtn, SaveListBtn, EditTrackBtn, FindBtn});
    regions_.add({BtnPlay, BtnPause, btnStop, btnPrev, btnNext, PositionSlider, Volume});
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == all || now == sel)
            lastList_ = static_cast<TTabListBox*>(now);
    });
}

TTabListBox* TMainForm::actingList() const {
    QWidget* focused = focusWidget();
    if (focused == all || focused == sel)
        return static_cast<TTabListBox*>(focused);
    // A button of the tool or the player row, reached by the keyboard, acts on the list the
    // focus came from, as it does on the focused list when clicked.
    const auto* button = qobject_cast<QToolButton*>(focused);
    if (button && (button->parentWidget() == PlayButtons || button->parentWidget() == client_))
        return lastList_;
    return nullptr;
}

bool TMainForm::accessKey(QWidget* focused, const QKeyEvent& key) {
    const auto modifiers = key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                              Qt::AltModifier | Qt::MetaModifier);
    if (key.key() == Qt::Key_F10 && modifiers == Qt::NoModifier && !menuBar()->actions().empty()) {
        menuBar()->setActiveAction(menuBar()->actions().first());
        return true;
    }
    return regions_.keyPress(focused, key);
}

} // namespace kavro
