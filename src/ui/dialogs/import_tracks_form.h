#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kavro {

class EditTrackDialogs;
class ImportRowsModel;
class TImportTracks;
class TTabHeader;
class TTabListBox;
class UserDialogs;

// The window of the import tracks dialog: shows a TImportTracks and forwards the user's actions
// to it; the rows, formats and results are the logic's.
class ImportTracksForm : public QDialog {
    Q_OBJECT

public:
    ImportTracksForm(TImportTracks& dialog, UserDialogs& dialogs, EditTrackDialogs& edits,
                     QWidget* parent = nullptr);
    ~ImportTracksForm() override;

    TTabHeader* TracksHeader;
    TTabListBox* Tracks;
    QComboBox *Format, *PathFormat;
    QLineEdit *ForceArtist, *ForceAlbum;
    QCheckBox* FillFromTags;
    QPushButton *TranslateBtn, *FormatSelBtn, *ReplaceBtn, *OkBtn, *SkipBtn, *CancelBtn;
    QPlainTextEdit* FormatHelp;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* button(const char* caption, const char* name);
    // Runs an action of the logic between taking the controls' state and showing the result.
    void forward(const std::function<void()>& action);
    void takeInput();
    void showState();

    TImportTracks& dialog_;
    UserDialogs& dialogs_;
    EditTrackDialogs& edits_;
    ImportRowsModel* rows_;
};

} // namespace kavro
