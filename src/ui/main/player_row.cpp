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

PlayerRow::PlayerRow(TMainForm& form)
    : QObject(&form), form_(form), player_(new TMPEGPlayer(this)),
      controls_(form.state(), *player_, *this, systemVolume_),
      media_(form.state(), controls_, *player_, *this, *this), mpris_(MprisService::Start(media_)) {
    // A child of this row, so it outlives the controls that hold on to it.
    setObjectName("PlayerRow");
    player_->setObjectName("mp3player");
    connect(form.BtnPlay, &QToolButton::clicked, this, [this] { controls_.play(); });
    connect(form.BtnPause, &QToolButton::clicked, this, [this] { controls_.pause(); });
    connect(form.btnStop, &QToolButton::clicked, this, [this] { controls_.stop(); });
    connect(form.btnPrev, &QToolButton::clicked, this, [this] { controls_.previous(); });
    connect(form.btnNext, &QToolButton::clicked, this, [this] { controls_.next(); });
    connect(form.PositionSlider, &TSlider::OnStopTracking, this, [this] { controls_.seek(); });
    // A key moves the position at once, as letting go of the thumb does.
    connect(form.PositionSlider, &TSlider::OnStepped, this, [this] { controls_.seek(); });
    connect(form.Volume, &TSlider::OnChange, this, [this] { controls_.applyVolume(); });
    if (mpris_) {
        connect(form.PositionSlider, &TSlider::OnStopTracking, this,
                [this] { mpris_->ReportSeek(); });
        connect(form.PositionSlider, &TSlider::OnStepped, this, [this] { mpris_->ReportSeek(); });
    }
}

PlayerRow::~PlayerRow() = default;

std::optional<ListName> PlayerRow::focusedList() const {
    const TTabListBox* list = form_.actingList();
    if (list == form_.sel)
        return ListName::sel;
    if (list == form_.all)
        return ListName::all;
    return std::nullopt;
}

void PlayerRow::focusList(ListName list) {
    (list == ListName::sel ? form_.sel : form_.all)->setFocus();
}

int PlayerRow::positionMaximum() const {
    return form_.PositionSlider->MaxValue();
}

void PlayerRow::setPositionRange(int maximum, int increment) {
    // The slider refuses a maximum less than one increment above its minimum: a shorter track
    // than the last one needs its smaller increment first.
    form_.PositionSlider->SetIncrement(increment);
    form_.PositionSlider->SetMaxValue(maximum);
}

bool PlayerRow::positionTracking() const {
    return form_.PositionSlider->Tracking();
}

int PlayerRow::positionValue() const {
    return form_.PositionSlider->Value();
}

void PlayerRow::setPosition(int value) {
    form_.PositionSlider->SetValue(value);
}

void PlayerRow::setPlayOfs(const std::string& text) {
    form_.PlayOfs->setText(DisplayText(text));
}

void PlayerRow::setPlayLen(const std::string& text) {
    form_.PlayLen->setText(DisplayText(text));
}

void PlayerRow::setPlayingTrackName(const std::string& text) {
    form_.PlayingTrackName->setText(DisplayText(text));
}

int PlayerRow::volume() const {
    return form_.Volume->Value();
}

void PlayerRow::setVolume(int value) {
    form_.Volume->SetValue(value);
}

void PlayerRow::Raise() {
    form_.setWindowState(form_.windowState() & ~Qt::WindowMinimized);
    form_.show();
    form_.raise();
    form_.activateWindow();
}

void PlayerRow::Quit() {
    form_.close();
}

} // namespace kavro
