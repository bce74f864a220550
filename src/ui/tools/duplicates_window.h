#pragma once

#include <QDialog>

class QLabel;
class QTreeView;

namespace kavro {

class DuplicateList;
class TSong;
class TTabHeader;
class TTabListBox;

// The duplicates across CDs: the groups found above, the tracks of the chosen group below.
// The tracks can be dragged into the selection; a double click shows one in the catalogue.
class TDuplicatesWindow : public QDialog {
    Q_OBJECT

public:
    TDuplicatesWindow(DuplicateList& list, QWidget* parent = nullptr);

    void findAgain(); // looks through the catalogue as it is now

    QLabel* Summary;
    QTreeView* Groups;
    TTabHeader* TracksHeader;
    TTabListBox* Tracks;

signals:
    void showInCatalogue(const kavro::TSong* song);

private:
    DuplicateList& list_;
};

} // namespace kavro
