/*
 * Builds a fixed-size dialog with four captioned text fields and runs it modally for one track.
 * The constructor only lays out and wires the widgets; EditTrackDialog fills them, waits for the
 * dialog to close and writes changed names back through its reference parameters. Texts pass
 * through DisplayText on the way in and StoredText on the way out.
 */
#include "ui/dialogs/edit_track.h"

#include "catalog/core/display_text.h"
#include "catalog/core/text.h"
#include "ui/ui_scale.h"
#include "ui/window_place.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kavro {
namespace {

// The caption goes just above its field: with top at 104 it starts at 80. The panel is the parent
// of both widgets and so deletes them.
QLineEdit* Field(QWidget* panel, const char* label, const char* labelName, const char* name,
                 int left, int top) {
    auto* caption = new QLabel(label, panel);
    caption->setObjectName(labelName);
    Place(caption, 16, top - 24, 585, 25);
    auto* field = new QLineEdit(panel);
    field->setObjectName(name);
    Place(field, left, top, 729, 28);
    caption->setBuddy(field); // names the field for screen readers
    return field;
}

} // namespace

TEditTrack::TEditTrack(QWidget* parent) : QDialog(parent) {
    setObjectName("EditTrack");
    setWindowTitle("Edit Track");
    QFont font = DesignFont(8);
    // setPixelSize needs a size above zero, so a very small scale still gives 1.
    font.setPixelSize(std::max(1, Scaled(16)));
    setFont(font);
    setFixedSize(Scaled(754), Scaled(343));

    auto* panel = new QFrame(this);
    panel->setObjectName("Fields");
    Place(panel, 0, 0, 753, 281);
    FileName = Field(panel, "FileName", "FileNameCaption", "FileName", 16, 32);
    FileName->setReadOnly(true);
    Artist = Field(panel, "Artist", "ArtistCaption", "Artist", 15, 104);
    Album = Field(panel, "Album", "AlbumCaption", "Album", 15, 168);
    Track = Field(panel, "Track", "TrackCaption", "Track", 15, 232);

    OkBtn = new QPushButton("Ok", this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setDefault(true);
    Place(OkBtn, 519, 296, 105, 41);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    Place(CancelBtn, 647, 296, 105, 41);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Tab climbs the form from Track to FileName, against the order in which the fields were
    // created, and then goes on to the buttons.
    setTabOrder(Track, Album);
    setTabOrder(Album, Artist);
    setTabOrder(Artist, FileName);
    setTabOrder(FileName, OkBtn);
    setTabOrder(OkBtn, CancelBtn);
    Track->setFocus();
    CentreOnScreen(*this);
}

bool EditTrackDialog(QWidget* parent, const std::string& fileName, std::string& artist,
                     std::string& album, std::string& track) {
    TEditTrack dialog(parent);
    dialog.FileName->setText(DisplayText(fileName));
    dialog.Artist->setText(DisplayText(artist));
    dialog.Album->setText(DisplayText(album));
    dialog.Track->setText(DisplayText(track));
    dialog.Track->setFocus();
    // After any other way out the caller's three names are unchanged, as they are written only
    // below.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A text the user did not touch keeps its bytes, whatever their encoding.
    auto take = [](const QLineEdit* field, std::string& text) {
        // The field is compared with the text it was filled with, so only a differing one is
        // converted and cut. An edit typed and then undone counts as no change.
        if (field->text() != DisplayText(text))
            text = CutText(StoredText(field->text()));
    };
    take(dialog.Artist, artist);
    take(dialog.Album, album);
    take(dialog.Track, track);
    return true;
}

} // namespace kavro
