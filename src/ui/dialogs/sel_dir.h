#pragma once

#include "catalog/settings/folder_picker.h"

#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QListWidget;
class QPushButton;

namespace kavro {

// The folder picker: a FolderPicker's drive list above its folder list.
class TSelDir : public QDialog {
    Q_OBJECT

public:
    explicit TSelDir(FolderPicker& picker, QWidget* parent = nullptr);

    QComboBox* Drives;
    QListWidget* Dirs;
    QPushButton *OkBtn, *CancelBtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFolders();
    void openFolder(int row);

    FolderPicker& picker_;
};

// PickFolder: the picker over this machine's drives, opened at a start path (empty: the
// current folder). Answers the chosen folder, or none on Cancel.
std::optional<std::string> PickFolder(const std::string& start, QWidget* parent = nullptr);

} // namespace kavro
