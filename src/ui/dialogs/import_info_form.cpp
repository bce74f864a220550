/*
 * Shows the import source settings held by a TImportInfo and starts or cancels the import from
 * them. The constructor fills the fields from that object, and nothing typed reaches it until
 * Start is clicked, when takeInput copies the fields back before start runs. The form keeps
 * references to the info and the dialogs, so both must outlive it.
 */
#include "ui/dialogs/import_info_form.h"

#include "catalog/core/display_text.h"
#include "import/import_info.h"
#include "ui/ui_scale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kavro {

ImportInfoForm::ImportInfoForm(TImportInfo& info, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), info_(info), dialogs_(dialogs) {
    setObjectName("ImportInfo");
    setWindowTitle("Import new Tracks");
    setFont(DesignFont(8));

    CDNum = new QLineEdit(DisplayText(info.CDNum), this);
    CDNum->setObjectName("CDNum");
    CDNum->setMaxLength(static_cast<int>(TImportInfo::CDNumWidth));
    SubDirs = new QCheckBox("Search Sub directories", this);
    SubDirs->setObjectName("SubDirs");
    SubDirs->setChecked(info.SubDirs);
    Source = new QComboBox(this);
    Source->setObjectName("Source");
    Source->setEditable(true);
    // Without this, pressing Enter in the editable box would add the typed text to the list of
    // configured paths.
    Source->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& path : info.SourceItems)
        Source->addItem(DisplayText(path));
    // Set after the items, because adding the first item to an empty combo box makes it current
    // and puts its text in the edit field.
    Source->setEditText(DisplayText(info.Source));
    // A folder typed is the folder scanned: the configured paths that begin with it are offered
    // in a list to choose from, never completed into the box. Paths keep their letters.
    Source->completer()->setCompletionMode(QCompleter::PopupCompletion);
    Source->completer()->setCaseSensitivity(Qt::CaseSensitive);
    Source->setMinimumWidth(Scaled(480));
    StartBtn = new QPushButton("Start", this);
    StartBtn->setObjectName("StartBtn");
    StartBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");

    // Each label names its field for screen readers.
    auto* cdLabel = new QLabel("CD ID", this);
    cdLabel->setBuddy(CDNum);
    auto* sourceLabel = new QLabel("Source Path", this);
    sourceLabel->setBuddy(Source);

    auto* grid = new QGridLayout(this);
    grid->addWidget(cdLabel, 0, 0);
    grid->addWidget(CDNum, 0, 1);
    grid->addWidget(SubDirs, 0, 2);
    grid->addWidget(sourceLabel, 1, 0);
    grid->addWidget(Source, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(StartBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 2, 0, 1, 3);
    // The window keeps to the size its layout asks for, and the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // start reads its settings from info_, so the fields are taken first. When it answers false
    // the window stays open with the input still in place, and Start can be clicked again.
    connect(StartBtn, &QPushButton::clicked, this, [this] {
        takeInput();
        if (info_.start(dialogs_))
            accept();
    });
    // The fields are not taken here, so edits made since the last click on Start are dropped.
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        info_.cancel();
        reject();
    });
    CDNum->setFocus();
}

// A text the user left as shown keeps its bytes, whatever their encoding.
void ImportInfoForm::takeInput() {
    if (CDNum->text() != DisplayText(info_.CDNum))
        info_.CDNum = StoredText(CDNum->text());
    info_.SubDirs = SubDirs->isChecked();
    const QString source = Source->currentText();
    if (source != DisplayText(info_.Source)) {
        info_.Source = StoredText(source);
        // A text that matches a configured path takes that path's own bytes, since converting the
        // shown text back may not give the same ones. If several paths look alike on screen, the
        // last one wins.
        for (const std::string& path : info_.SourceItems)
            if (DisplayText(path) == source)
                info_.Source = path;
    }
}

} // namespace kavro
