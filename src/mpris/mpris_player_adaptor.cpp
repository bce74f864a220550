/*
 * Translates between the MPRIS player interface and MediaPlayer. Property reads and volume changes
 * go straight to the player, while the playback commands are handed to MprisService::Later as
 * lambdas. Seek and SetPosition emit Seeked from inside their lambda, and then only if the player
 * answers that the position moved. A track's serial travels as an object path, which TrackId
 * builds and SerialOfTrackId reads back with the same prefix.
 */
#include "mpris/mpris_player_adaptor.h"

#include "mpris/media_player.h"
#include "mpris/mpris_service.h"

#include <QStringList>

namespace kavro {
namespace {

const QString TrackIdPrefix = QStringLiteral("/kavro/track/");

QString TrackId(int serial) {
    return TrackIdPrefix + QString::number(serial);
}

// 0, which no track has, for an id that is not one of ours.
int SerialOfTrackId(const QString& id) {
    // /kavro/track/12 gives 12. /kavro/track/12a gives 0, as does a number too large for an int,
    // because toInt takes the whole rest or fails.
    if (!id.startsWith(TrackIdPrefix))
        return 0;
    bool number = false;
    const int serial = id.mid(TrackIdPrefix.size()).toInt(&number);
    return number ? serial : 0;
}

} // namespace

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* object, MprisService& service)
    : QDBusAbstractAdaptor(object), service_(service) {}

QString MprisPlayerAdaptor::PlaybackStatus() const {
    switch (service_.player().State()) {
    case PlayState::Playing:
        return QStringLiteral("Playing");
    case PlayState::Paused:
        return QStringLiteral("Paused");
    case PlayState::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

// Other rates are ignored without an error, and Rate() goes on answering 1.0.
void MprisPlayerAdaptor::SetRate(double rate) {
    // A rate of none is a pause; the others cannot be had.
    if (rate == 0.0)
        Pause();
}

QVariantMap MprisPlayerAdaptor::Metadata() const {
    const std::optional<MediaTrack>& track = service_.player().CurrentTrack();
    QVariantMap metadata;
    // MPRIS has this path for the lack of a track. Sent back to SetPosition it becomes serial 0,
    // which matches nothing as serials start at 1.
    if (!track) {
        metadata["mpris:trackid"] =
            QVariant::fromValue(QDBusObjectPath("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
        return metadata;
    }
    // Wrapped as QDBusObjectPath so that it goes over the bus as an object path; a plain QString
    // would arrive as a string.
    metadata["mpris:trackid"] = QVariant::fromValue(QDBusObjectPath(TrackId(track->serial)));
    // Named as qlonglong because std::int64_t is long on some platforms, a type that does not
    // convert to a QVariant without ambiguity.
    metadata["mpris:length"] = qlonglong{track->lengthUs};
    metadata["xesam:title"] = track->title;
    // xesam:artist is a list of strings by definition, even for a single artist.
    metadata["xesam:artist"] = QStringList{track->artist};
    metadata["xesam:album"] = track->album;
    // An empty address is left out of the map rather than sent as an empty string.
    if (!track->url.isEmpty())
        metadata["xesam:url"] = track->url;
    if (!track->artUrl.isEmpty())
        metadata["mpris:artUrl"] = track->artUrl;
    return metadata;
}

double MprisPlayerAdaptor::Volume() const {
    return service_.player().Volume();
}

void MprisPlayerAdaptor::SetVolume(double volume) {
    service_.player().SetVolume(volume);
}

qlonglong MprisPlayerAdaptor::Position() const {
    return service_.player().PositionUs();
}

bool MprisPlayerAdaptor::CanGoNext() const {
    return service_.player().CanGoNext();
}

bool MprisPlayerAdaptor::CanPlay() const {
    return service_.player().CanPlay();
}

bool MprisPlayerAdaptor::CanPause() const {
    return service_.player().CanPause();
}

// Sends the position read back from the player, not the one asked for, so clamping and rounding
// show in it.
void MprisPlayerAdaptor::ReportSeek() {
    emit Seeked(service_.player().PositionUs());
}

void MprisPlayerAdaptor::Play() {
    service_.Later([](MediaPlayer& player) { player.Play(); });
}

void MprisPlayerAdaptor::Pause() {
    service_.Later([](MediaPlayer& player) { player.Pause(); });
}

void MprisPlayerAdaptor::PlayPause() {
    service_.Later([](MediaPlayer& player) { player.PlayPause(); });
}

void MprisPlayerAdaptor::Stop() {
    service_.Later([](MediaPlayer& player) { player.Stop(); });
}

void MprisPlayerAdaptor::Next() {
    service_.Later([](MediaPlayer& player) { player.Next(); });
}

void MprisPlayerAdaptor::Previous() {
    service_.Later([](MediaPlayer& player) { player.Previous(); });
}

// Whether the position moved is known only when the deferred command runs, so the report is made
// there. A seek past the end goes to the next track and reports nothing here.
void MprisPlayerAdaptor::Seek(qlonglong Offset) {
    service_.Later([this, Offset](MediaPlayer& player) {
        if (player.Seek(Offset))
            ReportSeek();
    });
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
    // The id is parsed now but compared when the command runs; if the track has changed in
    // between, the serials differ and the position stays.
    const int serial = SerialOfTrackId(TrackId.path());
    service_.Later([this, serial, Position](MediaPlayer& player) {
        if (player.SetPosition(serial, Position))
            ReportSeek();
    });
}

void MprisPlayerAdaptor::OpenUri(const QString&) {
    // No scheme is offered: tracks play from the catalogue only.
}

} // namespace kavro
