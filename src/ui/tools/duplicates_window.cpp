/*
 * Builds the dialog around a DuplicateList, which holds the groups, the chosen group and its
 * tracks. Moving to a row in the upper view calls choose, and the lower list shows the model's
 * tracks(). A model reset comes back as a new summary and a restored current row. The window keeps
 * a reference to the list and no results of its own, so the list must outlive it.
 */
#include "ui/tools/duplicates_window.h"

#include "catalog/core/display_text.h"
#include "tools/duplicate_list.h"
#include "ui/controls/tab_header.h"
#include "ui/controls/tab_list_box.h"
#include "ui/ui_scale.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace kavro {

TDuplicatesWindow::TDuplicatesWindow(DuplicateList& list, QWidget* parent)
    : QDialog(parent), list_(list) {
    setObjectName("DuplicatesWindow");
    setWindowTitle("Duplicates across CDs");
    setFont(DesignFont(8));
    auto* layout = new QVBoxLayout(this);
    Summary = new QLabel(this);
    Summary->setObjectName("Summary");
    layout->addWidget(Summary);

    auto* split = new QSplitter(Qt::Vertical, this);
    Groups = new QTreeView(split);
    Groups->setObjectName("Groups");
    Groups->setRootIsDecorated(false);
    Groups->setUniformRowHeights(true);
    Groups->setAlternatingRowColors(true);
    Groups->setSelectionMode(QAbstractItemView::SingleSelection);
    // Comes before the column widths and the selection connection below: the header has no
    // sections without a model, and setting a model gives the view a new selection model.
    Groups->setModel(&list);
    Groups->setAccessibleName("Duplicates");
    Groups->header()->setStretchLastSection(true);
    Groups->header()->resizeSection(DuplicateList::NamesColumn, Scaled(560));
    Groups->header()->resizeSection(DuplicateList::TracksColumn, Scaled(90));

    auto* tracksPane = new QWidget(split);
    auto* tracksLayout = new QVBoxLayout(tracksPane);
    // Without margins or spacing the header sits directly on the list, so its sections line up
    // with the columns.
    tracksLayout->setContentsMargins(0, 0, 0, 0);
    tracksLayout->setSpacing(0);
    TracksHeader = new TTabHeader(tracksPane);
    TracksHeader->setObjectName("TracksHeader");
    TracksHeader->setFixedHeight(Scaled(25));
    // The last section takes what the others leave. They add up to 1120 design pixels, so at the
    // opening width of 1400 the file name gets somewhat less than 280.
    TracksHeader->setSections({{"CD", Scaled(130)},
                               {"Album - Pejac - Pesna", Scaled(760)},
                               {"Time", Scaled(90)},
                               {"Size", Scaled(140)},
                               {"File", 0}});
    Tracks = new TTabListBox(tracksPane);
    Tracks->setObjectName("Tracks");
    Tracks->SetMultiSelect(true);
    Tracks->setAccessibleName("Tracks of the duplicate");
    // The columns keep their widths; the window's layout sizes the list only later.
    Tracks->SetTabFixedSize(true);
    Tracks->setList(&list.tracks());
    Tracks->SetHeader(TracksHeader);
    Tracks->setToolTip("Drag tracks into the selection; a double click shows one in the catalogue");
    tracksLayout->addWidget(TracksHeader);
    tracksLayout->addWidget(Tracks);
    // Both widgets already have the splitter as parent; adding them in this order puts the groups
    // above the tracks.
    split->addWidget(Groups);
    split->addWidget(tracksPane);
    // The stretch of 1 gives extra height to the splitter, while the summary and the buttons keep
    // theirs.
    layout->addWidget(split, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* again = buttons->addButton("Find &Again", QDialogButtonBox::ActionRole);
    again->setObjectName("FindAgain");
    layout->addWidget(buttons);
    // The Close button has the reject role, so it arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(again, &QPushButton::clicked, this, &TDuplicatesWindow::findAgain);

    // Without a current row the index is invalid and choose receives -1.
    connect(Groups->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { list_.choose(current.row()); });
    // A reset clears the view's current row, so it is set again from the model's own choice. That
    // passes through the connection above and calls choose with the same row.
    connect(&list, &QAbstractItemModel::modelReset, this, [this] {
        Summary->setText(DisplayText(list_.summary()));
        if (list_.chosen() >= 0)
            Groups->setCurrentIndex(list_.index(list_.chosen(), 0));
    });
    connect(Tracks, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit showInCatalogue(list_.tracks().song(index.row()));
    });
    Tracks->FitRowsToFont();
    resize(Scaled(1400), Scaled(900));
}

// The search runs in this call, so the wait cursor stays until it returns. Afterwards the first
// group becomes current; with no groups the view is left as it is.
void TDuplicatesWindow::findAgain() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    list_.find();
    QApplication::restoreOverrideCursor();
    if (list_.rowCount() > 0)
        Groups->setCurrentIndex(list_.index(0, 0));
}

} // namespace kavro
