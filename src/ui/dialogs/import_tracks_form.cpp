/*
 * Puts a window around a TImportTracks, which holds the rows, formats, selection and current row
 * and does the work. Most controls run through forward: takeInput copies the widgets into the
 * logic, the action changes the logic, and showState fills the widgets again from it. Skip and
 * Stop go straight to the logic and close the window. The list's model reads its rows directly
 * from the logic, so it must be reset whenever they change. The logic and both dialog interfaces
 * are held by reference and must outlive the form.
 */
#include "ui/dialogs/import_tracks_form.h"

#include "catalog/core/display_text.h"
#include "import/import_tracks.h"
#include "ui/controls/tab_header.h"
#include "ui/controls/tab_list_box.h"
#include "ui/ui_scale.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace kavro {

// The logic's rows as a list model for the tab list box.
class ImportRowsModel : public QAbstractListModel {
public:
    ImportRowsModel(const TImportTracks& dialog, QObject* parent)
        : QAbstractListModel(parent), dialog_(dialog) {}

    // The list is flat: a valid parent is a row, and rows have no children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(dialog_.rows().size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
            return {};
        return DisplayText(dialog_.rows()[static_cast<std::size_t>(index.row())]);
    }
    // The model keeps no copy of the rows, so the reset is what tells the view to read them again.
    // It also clears the view's selection and current row, which showState then puts back.
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    const TImportTracks& dialog_;
};

namespace {

// The edit text comes last, since clearing the box empties it and adding the first item overwrites
// it. The text therefore need not be one of the items.
void ShowItems(QComboBox* box, const std::vector<std::string>& items, const std::string& text) {
    box->clear();
    for (const std::string& item : items)
        box->addItem(DisplayText(item));
    box->setEditText(DisplayText(text));
}

// A text the user left as shown keeps its bytes, whatever their encoding.
void Take(const QString& shown, std::string& text) {
    // Converting to display text and back may not give the same bytes, so the stored text is
    // replaced only when the shown one differs from it.
    if (shown != DisplayText(text))
        text = StoredText(shown);
}

} // namespace

// Builds and wires the widgets but leaves the format boxes, the column widths and the row height
// to showEvent. Signals are connected after the initial values are set, so filling the form runs
// no action.
ImportTracksForm::ImportTracksForm(TImportTracks& dialog, UserDialogs& dialogs,
                                   EditTrackDialogs& edits, QWidget* parent)
    : QDialog(parent), dialog_(dialog), dialogs_(dialogs), edits_(edits) {
    setObjectName("ImportTracks");
    setWindowTitle(DisplayText(dialog.Caption));
    setFont(DesignFont(8));

    TracksHeader = new TTabHeader(this);
    TracksHeader->setObjectName("TracksHeader");
    TracksHeader->setFixedHeight(Scaled(25));
    Tracks = new TTabListBox(this);
    Tracks->setObjectName("Tracks");
    rows_ = new ImportRowsModel(dialog, this);
    // Setting the model also gives the list its selection model, which takeInput and showState
    // rely on.
    Tracks->setModel(rows_);
    Tracks->SetMultiSelect(true);
    Tracks->setMinimumSize(Scaled(1100), Scaled(420));
    Tracks->setAccessibleName("Tracks");

    Format = new QComboBox(this);
    Format->setObjectName("Format");
    Format->setEditable(true);
    Format->setInsertPolicy(QComboBox::NoInsert);
    PathFormat = new QComboBox(this);
    PathFormat->setObjectName("PathFormat");
    PathFormat->setEditable(true);
    PathFormat->setInsertPolicy(QComboBox::NoInsert);
    ForceArtist = new QLineEdit(this);
    ForceArtist->setObjectName("ForceArtist");
    ForceAlbum = new QLineEdit(this);
    ForceAlbum->setObjectName("ForceAlbum");
    FillFromTags = new QCheckBox("Fill blank names from tags", this);
    FillFromTags->setObjectName("FillFromTags");
    FillFromTags->setChecked(dialog.FillFromTags());

    TranslateBtn = button("Trans. All", "TranslateBtn");
    FormatSelBtn = button("Trans. Selected", "FormatSelBtn");
    ReplaceBtn = button("Replace Chars", "ReplaceBtn");
    OkBtn = button("Add", "OkBtn");
    SkipBtn = button("Skip", "SkipBtn");
    CancelBtn = button("Stop", "CancelBtn");

    FormatHelp = new QPlainTextEdit(this);
    FormatHelp->setObjectName("FormatHelp");
    FormatHelp->setReadOnly(true);
    FormatHelp->setEnabled(false);
    FormatHelp->setAccessibleName("Format help");
    QString help;
    for (const std::string& line : TImportTracks::HelpLines())
        help += QString::fromStdString(line) + '\n';
    // Each help line was added with a line break after it; dropping the last one avoids an empty
    // line at the end.
    FormatHelp->setPlainText(help.chopped(1));
    FormatHelp->setFixedHeight(FormatHelp->fontMetrics().lineSpacing() * 8);

    auto* list = new QVBoxLayout;
    list->setSpacing(0);
    list->addWidget(TracksHeader);
    list->addWidget(Tracks, 1);

    auto* fields = new QFormLayout;
    fields->addRow("FileName Format", Format);
    fields->addRow("Path Format", PathFormat);
    fields->addRow("Force Artist", ForceArtist);
    fields->addRow("Force Album", ForceAlbum);
    fields->addRow(FillFromTags);

    auto* actions = new QGridLayout;
    actions->addWidget(TranslateBtn, 0, 0);
    actions->addWidget(FormatSelBtn, 1, 0);
    actions->addWidget(ReplaceBtn, 2, 0);
    actions->addWidget(OkBtn, 0, 1);
    actions->addWidget(SkipBtn, 1, 1);
    actions->addWidget(CancelBtn, 2, 1);
    actions->setRowStretch(3, 1);

    auto* controls = new QHBoxLayout;
    controls->addLayout(fields, 2);
    controls->addLayout(actions, 1);
    controls->addWidget(FormatHelp, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addLayout(controls);

    connect(TranslateBtn, &QPushButton::clicked, this,
            [this] { forward([this] { dialog_.translateAll(); }); });
    connect(FormatSelBtn, &QPushButton::clicked, this,
            [this] { forward([this] { dialog_.translateSelected(); }); });
    connect(ReplaceBtn, &QPushButton::clicked, this,
            [this] { forward([this] { dialog_.replaceText(dialogs_); }); });
    connect(Tracks, &QAbstractItemView::doubleClicked, this,
            [this] { forward([this] { dialog_.editRow(edits_); }); });
    connect(FillFromTags, &QCheckBox::toggled, this,
            [this](bool fill) { forward([this, fill] { dialog_.setFillFromTags(fill); }); });
    // forward runs the action before it returns, so the lambda may hold a reference to the local
    // flag. The window closes only if add answers true; otherwise it stays open and shows the
    // state that add left.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        bool closes = false;
        forward([this, &closes] { closes = dialog_.add(dialogs_); });
        if (closes)
            accept();
    });
    // Neither Skip nor Stop takes the fields or the selection first. They differ in the dialog's
    // result: Skip accepts, Stop rejects.
    connect(SkipBtn, &QPushButton::clicked, this, [this] {
        dialog_.skip();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        dialog_.stop();
        reject();
    });

    // Enter and F2 edit the current row, as in the field's list editors.
    Tracks->installEventFilter(this);
    setTabOrder(Tracks, Format);
    setTabOrder(Format, PathFormat);
    setTabOrder(PathFormat, ForceArtist);
    setTabOrder(ForceArtist, ForceAlbum);
    setTabOrder(ForceAlbum, FillFromTags);
    setTabOrder(FillFromTags, TranslateBtn);
    setTabOrder(TranslateBtn, FormatSelBtn);
    setTabOrder(FormatSelBtn, ReplaceBtn);
    setTabOrder(ReplaceBtn, OkBtn);
    setTabOrder(OkBtn, SkipBtn);
    setTabOrder(SkipBtn, CancelBtn);
    Tracks->setFocus();
}

ImportTracksForm::~ImportTracksForm() = default;

QPushButton* ImportTracksForm::button(const char* caption, const char* name) {
    auto* made = new QPushButton(caption, this);
    made->setObjectName(name);
    made->setAutoDefault(false); // Enter in a text field presses nothing
    return made;
}

// The state is shown without a takeInput before it, because at the first show the format boxes are
// still empty and would overwrite the logic's formats. The header is set up once, so showing the
// window again keeps column widths the user has dragged, while activate runs at every show event.
void ImportTracksForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The list takes its columns' shares from the header at its laid-out width.
    if (!Tracks->Header()) {
        // The sections need their widths before SetHeader, as the list works out its column shares
        // from them.
        TracksHeader->setSections({{"FileName", Scaled(321)},
                                   {"Artist", Scaled(140)},
                                   {"Album", Scaled(178)},
                                   {"Track", Scaled(50)}});
        Tracks->SetHeader(TracksHeader);
    }
    dialog_.activate();
    showState();
    Tracks->FitRowsToFont();
}

bool ImportTracksForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Tracks && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool edit =
            key->key() == Qt::Key_F2 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the number pad carries the keypad modifier, so that one is ignored; with Shift,
        // Ctrl or Alt held the key goes on to the list.
        if (edit && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            forward([this] { dialog_.editRow(edits_); });
            // The key counts as handled, so neither the list nor the dialog acts on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The order matters: the action works on the logic's fields, so they must hold the user's input
// first, and showState would overwrite input not yet taken. With rows 2 and 5 selected, Trans.
// Selected first stores {2, 5}, then translates, then selects again whatever rows the logic now
// names.
void ImportTracksForm::forward(const std::function<void()>& action) {
    takeInput();
    action();
    showState();
}

void ImportTracksForm::takeInput() {
    Take(Format->currentText(), dialog_.Format);
    Take(PathFormat->currentText(), dialog_.PathFormat);
    Take(ForceArtist->text(), dialog_.ForceArtist);
    Take(ForceAlbum->text(), dialog_.ForceAlbum);
    // The whole selection is replaced each time, as row numbers in ascending order without
    // duplicates; no selected row gives an empty set.
    std::set<int> selected;
    for (const QModelIndex& index : Tracks->selectionModel()->selectedRows())
        selected.insert(index.row());
    dialog_.setSelected(std::move(selected));
    const QModelIndex current = Tracks->currentIndex();
    // -1 stands for no current row, and showState then sets none.
    dialog_.setCurrentRow(current.isValid() ? current.row() : -1);
}

void ImportTracksForm::showState() {
    ShowItems(Format, dialog_.FormatItems(), dialog_.Format);
    ShowItems(PathFormat, dialog_.PathFormatItems(), dialog_.PathFormat);
    // The row at the top of the view has to be read before the reset, which loses the scroll
    // position. An empty list gives -1, and the scroll at the end is skipped.
    const int top = Tracks->indexAt(QPoint(0, 0)).row();
    rows_->reset();
    QItemSelectionModel* selection = Tracks->selectionModel();
    // NoUpdate moves the current row without selecting it, so the selection comes only from the
    // logic's set below. Both must follow the reset, which would clear them.
    if (dialog_.currentRow() >= 0)
        selection->setCurrentIndex(rows_->index(dialog_.currentRow()),
                                   QItemSelectionModel::NoUpdate);
    for (const int row : dialog_.selected())
        selection->select(rows_->index(row), QItemSelectionModel::Select);
    if (top >= 0)
        Tracks->scrollTo(rows_->index(top), QAbstractItemView::PositionAtTop);
}

} // namespace kavro
