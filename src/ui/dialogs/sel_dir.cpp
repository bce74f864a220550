#include "ui/dialogs/sel_dir.h"

#include "catalog/core/display_text.h"
#include "platform/user_folders.h"
#include "ui/ui_scale.h"
#include "ui/window_place.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

namespace kavro {

TSelDir::TSelDir(FolderPicker& picker, QWidget* parent) : QDialog(parent), picker_(picker) {
    setObjectName("SelDir");
    setWindowTitle("Select Path");
    setFont(DesignFont(8));
    setFixedSize(Scaled(520), Scaled(460));

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName("DriveComboBox1");
    Place(DriveComboBox1, 12, 12, 496, 30);
    for (const Drive& drive : picker_.drives())
        DriveComboBox1->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon),
                                DisplayText(DriveText(drive)));
    Dirs = new QListWidget(this);
    Dirs->setObjectName("Dirs");
    Place(Dirs, 12, 52, 496, 340);

    OkBtn = new QPushButton("OK", this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setDefault(true);
    Place(OkBtn, 268, 408, 113, 38);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setAutoDefault(false);
    Place(CancelBtn, 395, 408, 113, 38);

    connect(DriveComboBox1, &QComboBox::activated, this, [this](int drive) {
        picker_.DriveComboBox1Change(drive);
        showFolders();
    });
    // Enter in the folder list opens the folder, as a double click does; OK takes the open one.
    connect(Dirs, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        picker_.DirsOpen(Dirs->row(item));
        showFolders();
    });
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    showFolders();
    CentreOnScreen(*this);
}

void TSelDir::showFolders() {
    const QSignalBlocker blockDrives(DriveComboBox1);
    DriveComboBox1->setCurrentIndex(picker_.drive());
    Dirs->clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int current = -1;
    for (const FolderRow& row : picker_.rows()) {
        auto* item = new QListWidgetItem(row.open ? openIcon : closedIcon,
                                         QString(row.level * 3, ' ') + DisplayText(row.name));
        Dirs->addItem(item);
        if (row.open)
            current = Dirs->count() - 1;
    }
    Dirs->setCurrentRow(current);
    // A drive with no place to offer gives nothing to confirm.
    OkBtn->setEnabled(picker_.chosen().has_value());
}

std::optional<std::string> PickFolder(const std::string& start, QWidget* parent) {
    FolderPicker picker(DrivesOf(ReadDriveFacts()), CurrentFolder());
    picker.start(start);
    TSelDir dialog(picker, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.chosen();
}

} // namespace kavro
