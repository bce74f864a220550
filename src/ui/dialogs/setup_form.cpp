/*
 * Builds the setup dialog and keeps it in step with a SetupEditor, which holds the source list and
 * the texts while the dialog only shows them. Clicks, row changes and typing go straight to the
 * editor; in the other direction the form is the editor's SetupView, and showSetup fills the
 * widgets again from the editor's values. The form registers itself as the view once its widgets
 * exist and takes itself off when it is destroyed, so the editor has to outlive it.
 */
#include "ui/dialogs/setup_form.h"

#include "catalog/core/display_text.h"
#include "ui/ui_scale.h"
#include "ui/window_place.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

namespace kavro {
namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int left, int top) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    // Without this a focused Add, Change or Delete would become the default button and take Enter
    // from OK.
    button->setAutoDefault(false);
    Place(button, left, top, 113, 38);
    return button;
}

QLineEdit* Edit(QWidget* parent, const char* name, const char* label, int top, int width) {
    auto* caption = new QLabel(QString::fromLatin1(label), parent);
    Place(caption, 16, top - 26, 500, 24);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    caption->setBuddy(edit);
    Place(edit, 16, top, width, 30);
    return edit;
}

// The edit's text, kept as the bytes it was given unless the user changed it.
void Take(const QLineEdit* edit, std::string& text) {
    if (edit->text() != DisplayText(text))
        text = StoredText(edit->text());
}

} // namespace

TSetupForm::TSetupForm(SetupEditor& setup, QWidget* parent) : QDialog(parent), setup_(setup) {
    setObjectName("SetupForm");
    setWindowTitle("Setup for KAVRO");
    setFont(DesignFont(8));
    setFixedSize(Scaled(640), Scaled(540));

    SourcePathsBox = new QGroupBox("Source Drives / CDs", this);
    SourcePathsBox->setObjectName("SourcePathsBox");
    Place(SourcePathsBox, 8, 8, 624, 262);
    CDPathList = new QListWidget(SourcePathsBox);
    CDPathList->setObjectName("CDPathList");
    CDPathList->setSelectionMode(QAbstractItemView::SingleSelection);
    CDPathList->setAccessibleName(SourcePathsBox->title());
    Place(CDPathList, 12, 34, 470, 214);
    AddPath = Button(SourcePathsBox, "AddPath", "Add", 498, 34);
    ChangePath = Button(SourcePathsBox, "ChangePath", "Change", 498, 82);
    DelPath = Button(SourcePathsBox, "DelPath", "Delete", 498, 130);

    Player = Edit(this, "Player", "External Player", 310, 570);
    // The player field ends at 16 + 570 = 586, so this button fills 592 to 624, where the two
    // longer fields below end as well (16 + 608).
    ChoosePlayer = new QToolButton(this);
    ChoosePlayer->setObjectName("ChoosePlayer");
    ChoosePlayer->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    ChoosePlayer->setToolTip("Select External Player");
    ChoosePlayer->setAccessibleName(ChoosePlayer->toolTip());
    Place(ChoosePlayer, 592, 310, 32, 30);
    CopyToHDPath = Edit(this, "CopyToHDPath", "Default path for Copy To HD", 376, 608);
    PlayFromHDPath = Edit(this, "PlayFromHDPath", "Default path for Play from HD", 442, 608);

    OkBtn = new QPushButton("OK", this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setDefault(true);
    Place(OkBtn, 392, 490, 113, 38);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setAutoDefault(false);
    Place(CancelBtn, 519, 490, 113, 38);

    connect(AddPath, &QPushButton::clicked, this, [this] { setup_.addPath(); });
    connect(ChangePath, &QPushButton::clicked, this, [this] { setup_.changePath(); });
    connect(DelPath, &QPushButton::clicked, this, [this] { setup_.deletePath(); });
    connect(ChoosePlayer, &QToolButton::clicked, this, [this] { setup_.choosePlayer(); });
    connect(CDPathList, &QListWidget::currentRowChanged, this,
            [this](int row) { setup_.setCurrentRow(row); });
    // textEdited comes only from the user's typing and not from setText, so showSetup can fill the
    // fields without writing the shown text back into the editor.
    connect(Player, &QLineEdit::textEdited, this, [this] { Take(Player, setup_.player); });
    connect(CopyToHDPath, &QLineEdit::textEdited, this,
            [this] { Take(CopyToHDPath, setup_.copyToHDPath); });
    connect(PlayFromHDPath, &QLineEdit::textEdited, this,
            [this] { Take(PlayFromHDPath, setup_.playFromHDPath); });
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The view is registered only now, because a call to showSetup touches the list and all three
    // text fields.
    setup_.setView(this);
    showSetup();
    CentreOnScreen(*this);
}

// Runs before the child widgets are deleted, so the editor has no view left to call when they go.
TSetupForm::~TSetupForm() {
    setup_.setView(nullptr);
}

void TSetupForm::showSetup() {
    // Clearing and refilling moves the current row; unblocked, currentRowChanged would write those
    // passing rows, such as -1, into the editor before its own row is read below.
    const QSignalBlocker blockList(CDPathList);
    CDPathList->clear();
    for (const std::string& row : setup_.rows())
        CDPathList->addItem(DisplayText(row));
    CDPathList->setCurrentRow(setup_.currentRow());
    if (setup_.currentRow() >= 0)
        CDPathList->scrollToItem(CDPathList->currentItem());
    // A field that already shows the right text is left alone, since setText would move the cursor
    // to the end and drop the undo history.
    for (auto [edit, text] :
         {std::pair{Player, &setup_.player}, std::pair{CopyToHDPath, &setup_.copyToHDPath},
          std::pair{PlayFromHDPath, &setup_.playFromHDPath}})
        if (edit->text() != DisplayText(*text))
            edit->setText(DisplayText(*text));
}

void TSetupForm::focusPathList() {
    CDPathList->setFocus();
}

} // namespace kavro
