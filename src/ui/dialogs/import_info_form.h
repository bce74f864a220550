#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kavro {

class TImportInfo;
class UserDialogs;

// The window of the import source dialog: shows a TImportInfo and hands it the user's input.
class ImportInfoForm : public QDialog {
    Q_OBJECT

public:
    ImportInfoForm(TImportInfo& info, UserDialogs& dialogs, QWidget* parent = nullptr);

    QLineEdit* CDNum;
    QCheckBox* SubDirs;
    QComboBox* Source;
    QPushButton *StartBtn, *CancelBtn;

private:
    void takeInput();

    TImportInfo& info_;
    UserDialogs& dialogs_;
};

} // namespace kavro
