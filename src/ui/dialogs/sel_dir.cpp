#include "ui/dialogs/sel_dir.h"

#include "catalog/core/display_text.h"
#include "platform/user_folders.h"
#include "ui/ui_scale.h"
#include "ui/window_place.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

namespace kavro {
namespace {

// A folder of the list, drawn when the desktop's icon theme has none (the toolkit's own open
// and closed folders may look alike): closed, or open with its front leaning forward.
QIcon FolderIcon(bool open) {
    const QIcon themed = QIcon::fromTheme(open ? "folder-open" : "folder");
    if (!themed.isNull())
        return themed;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x8a, 0x64, 0x1e), 1.5));
    painter.setBrush(QColor(0xc8, 0x9b, 0x3c));
    const QPointF back[] = {{3, 6}, {12, 6}, {15, 9}, {29, 9}, {29, 27}, {3, 27}};
    painter.drawPolygon(back, 6);
    painter.setBrush(QColor(0xf2, 0xc9, 0x4c));
    if (open) {
        const QPointF front[] = {{9, 14}, {31, 14}, {26, 27}, {3, 27}};
        painter.drawPolygon(front, 4);
    } else {
        painter.drawRect(QRectF(3, 12, 26, 15));
    }
    return QIcon(pixmap);
}

} // namespace

TSelDir::TSelDir(FolderPicker& picker, QWidget* parent) : QDialog(parent), picker_(picker) {
    setObjectName("SelDir");
    setWindowTitle("Select Path");
    setFont(DesignFont(8));
    setFixedSize(Scaled(520), Scaled(460));

    Drives = new QComboBox(this);
    Drives->setObjectName("Drives");
    Place(Drives, 12, 12, 496, 30);
    Drives->setAccessibleName("Drive"); // on Linux a drop-down list reads as its entry
    for (const Drive& drive : picker_.drives())
        Drives->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon),
                        DisplayText(DriveText(drive)));
    Dirs = new QListWidget(this);
    Dirs->setObjectName("Dirs");
    Place(Dirs, 12, 52, 496, 340);
    Dirs->setAccessibleName("Folders");

    OkBtn = new QPushButton("OK", this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setDefault(true);
    OkBtn->setShortcut(QKeySequence(Qt::ALT | Qt::Key_O)); // Enter in the list opens a folder
    Place(OkBtn, 268, 408, 113, 38);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setAutoDefault(false);
    Place(CancelBtn, 395, 408, 113, 38);

    connect(Drives, &QComboBox::activated, this, [this](int drive) {
        picker_.chooseDrive(drive);
        showFolders();
    });
    // A double click or Enter in the folder list opens the folder, so the keyboard too goes
    // down level by level; OK takes the open one.
    connect(Dirs, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { openFolder(Dirs->row(item)); });
    Dirs->installEventFilter(this);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    showFolders();
    Dirs->setFocus(); // the keyboard starts in the folders
    CentreOnScreen(*this);
}

bool TSelDir::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Dirs && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            openFolder(Dirs->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSelDir::openFolder(int row) {
    picker_.openRow(row);
    showFolders();
}

void TSelDir::showFolders() {
    const QSignalBlocker blockDrives(Drives);
    Drives->setCurrentIndex(picker_.drive());
    Dirs->clear();
    const QIcon openIcon = FolderIcon(true);
    const QIcon closedIcon = FolderIcon(false);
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
