#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

namespace kavro {

// The dialog that edits one track's names; the file name is shown but cannot be changed.
class TEditTrack : public QDialog {
    Q_OBJECT

public:
    explicit TEditTrack(QWidget* parent = nullptr);

    QLineEdit *FileName, *Artist, *Album, *Track;
    QPushButton *OkBtn, *CancelBtn;
};

// Shows the edit dialog with the four texts; on Ok gives back the edited names, each cut to
// 255 characters, and answers true.
bool EditTrackDialog(QWidget* parent, const std::string& fileName, std::string& artist,
                     std::string& album, std::string& track);

} // namespace kavro
