#pragma once

#include "catalog/settings/setup.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace kavro {

// The setup dialog: shows a SetupEditor's rows and texts and hands it the user's actions.
class TSetupForm : public QDialog, private SetupView {
    Q_OBJECT

public:
    explicit TSetupForm(SetupEditor& setup, QWidget* parent = nullptr);
    ~TSetupForm() override;

    QGroupBox* SourcePathsBox;
    QListWidget* CDPathList;
    QPushButton *AddPath, *ChangePath, *DelPath;
    QLineEdit* Player;
    QToolButton* ChoosePlayer;
    QLineEdit *CopyToHDPath, *PlayFromHDPath;
    QPushButton *OkBtn, *CancelBtn;

private:
    void showSetup() override;
    void focusPathList() override;

    SetupEditor& setup_;
};

} // namespace kavro
