/*
 * Joins the player row's widgets to the player controls in both directions. Clicks and slider
 * moves become calls on controls_, and the controls read and update the widgets through the
 * PlayerView overrides below. The desktop's media controls share the same controls_ through
 * media_, and reach the window through Raise and Quit. The row keeps no copy of position or
 * volume: the sliders hold them.
 */
#include "ui/main/player_row.h"

#include "catalog/core/display_text.h"
#include "mpris/mpris_service.h"
#include "player/mpeg_player.h"
#include "ui/controls/slider.h"
#include "ui/controls/tab_list_box.h"
#include "ui/main/main_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kavro {

// The members are built in the order the header declares them, not the order written here:
// systemVolume_ and player_ must exist before controls_, and controls_ before media_. Destruction
// runs backwards, so mpris_ goes before the media_ it was started with.
PlayerRow::PlayerRow(TMainForm& form, const PlayerRowWidgets& widgets)
    : QObject(&form), form_(form), widgets_(widgets), player_(new TMPEGPlayer(this)),
      controls_(form.state(), *player_, *this, systemVolume_),
      media_(form.state(), controls_, *player_, *this, *this), mpris_(MprisService::Start(media_)) {
    // A child of this row, so it outlives the controls that hold on to it.
    setObjectName("PlayerRow");
    player_->setObjectName("player");
    connect(widgets.play, &QToolButton::clicked, this, [this] { controls_.play(); });
    connect(widgets.pause, &QToolButton::clicked, this, [this] { controls_.pause(); });
    connect(widgets.stop, &QToolButton::clicked, this, [this] { controls_.stop(); });
    connect(widgets.previous, &QToolButton::clicked, this, [this] { controls_.previous(); });
    connect(widgets.next, &QToolButton::clicked, this, [this] { controls_.next(); });
    connect(widgets.position, &TSlider::OnStopTracking, this, [this] { controls_.seek(); });
    // A key moves the position at once, as letting go of the thumb does.
    connect(widgets.position, &TSlider::OnStepped, this, [this] { controls_.seek(); });
    connect(widgets.volume, &TSlider::OnChange, this, [this] { controls_.applyVolume(); });
    // Slots run in the order they were connected, so the seek above is carried out before it is
    // reported.
    if (mpris_) {
        connect(widgets.position, &TSlider::OnStopTracking, this, [this] { mpris_->ReportSeek(); });
        connect(widgets.position, &TSlider::OnStepped, this, [this] { mpris_->ReportSeek(); });
    }
}

// Defined here because the header only declares MprisService, and unique_ptr needs the complete
// type to delete it.
PlayerRow::~PlayerRow() = default;

// Gives no value when the acting list is neither of the row's two lists.
std::optional<ListName> PlayerRow::focusedList() const {
    const TTabListBox* list = form_.actingList();
    if (list == widgets_.selection)
        return ListName::sel;
    if (list == widgets_.catalogue)
        return ListName::all;
    return std::nullopt;
}

void PlayerRow::focusList(ListName list) {
    (list == ListName::sel ? widgets_.selection : widgets_.catalogue)->setFocus();
}

int PlayerRow::positionMaximum() const {
    return widgets_.position->MaxValue();
}

void PlayerRow::setPositionRange(int maximum, int increment) {
    // The slider refuses a maximum less than one increment above its minimum: a shorter track
    // than the last one needs its smaller increment first.
    widgets_.position->SetIncrement(increment);
    widgets_.position->SetMaxValue(maximum);
}

bool PlayerRow::positionTracking() const {
    return widgets_.position->Tracking();
}

int PlayerRow::positionValue() const {
    return widgets_.position->Value();
}

void PlayerRow::setPosition(int value) {
    widgets_.position->SetValue(value);
}

// The controls hand over std::string; DisplayText makes the text that Qt's widgets take.
void PlayerRow::setPlayOfs(const std::string& text) {
    widgets_.playOfs->setText(DisplayText(text));
}

void PlayerRow::setPlayLen(const std::string& text) {
    widgets_.playLen->setText(DisplayText(text));
}

void PlayerRow::setPlayingTrackName(const std::string& text) {
    widgets_.trackName->setText(DisplayText(text));
}

int PlayerRow::volume() const {
    return widgets_.volume->Value();
}

void PlayerRow::setVolume(int value) {
    widgets_.volume->SetValue(value);
}

void PlayerRow::Raise() {
    form_.bringToFront();
}

// Closing the window, instead of ending the application outright, sends it the usual close event.
void PlayerRow::Quit() {
    form_.close();
}

} // namespace kavro
