/*
 * Puts the player on the session bus and keeps the desktop's picture of it current. Start builds
 * the object with both adaptors before registering it, so the object can answer as soon as its
 * name appears. Commands arrive through the adaptors and are queued by Later. Changes leave
 * through PublishChanges, which compares a fresh Current with published_, the state last
 * announced. The position is not compared; jumps go out through ReportSeek.
 */
#include "mpris/mpris_service.h"

#include "mpris/mpris_player_adaptor.h"
#include "mpris/mpris_root_adaptor.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QStringList>

#include <utility>

namespace kavro {
namespace {

const QString BusName = QStringLiteral("org.mpris.MediaPlayer2.kavro");
const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

} // namespace

std::unique_ptr<MprisService> MprisService::Start(MediaPlayer& player) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return nullptr;
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<MprisService> service(new MprisService(player, bus));
    if (!service->Register())
        return nullptr;
    return service;
}

MprisService::MprisService(MediaPlayer& player, QDBusConnection bus)
    : player_(player), bus_(std::move(bus)),
      playerAdaptor_(new MprisPlayerAdaptor(&object_, *this)) {
    // object_ is its parent and deletes it; ExportAdaptors finds it among the children of object_,
    // so no pointer is kept.
    new MprisRootAdaptor(&object_, *this);
}

MprisService::~MprisService() {
    // An empty name means Register failed, and that has already taken the object off the bus.
    if (!busName_.isEmpty()) {
        bus_.unregisterService(busName_);
        bus_.unregisterObject(ObjectPath);
    }
}

bool MprisService::Register() {
    if (!bus_.registerObject(ObjectPath, &object_, QDBusConnection::ExportAdaptors))
        return false;
    // A second program takes a name of its own, as the desktop's players do.
    const QString instance =
        BusName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    // The plain name is tried first; when it is taken, process 4242 becomes
    // org.mpris.MediaPlayer2.kavro.instance4242.
    for (const QString& name : {BusName, instance}) {
        if (bus_.registerService(name)) {
            busName_ = name;
            break;
        }
    }
    if (busName_.isEmpty()) {
        bus_.unregisterObject(ObjectPath);
        return false;
    }
    // The starting point for comparisons: without it the first PublishChanges would announce
    // differences from the defaults of Published.
    published_ = Current();
    // The state changes in many places (buttons, the desktop, the player's ticks, the
    // catalogue's commands); it is compared once the loop has nothing more to do, which costs
    // a few comparisons and wakes nobody.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &MprisService::PublishChanges);
    return true;
}

void MprisService::Later(std::function<void(MediaPlayer&)> command) {
    // Queued even when called on the same thread. With this as the context, Qt drops a command
    // still waiting when the service is destroyed, so player_ is not reached through a dead
    // object.
    QMetaObject::invokeMethod(
        this, [this, command = std::move(command)] { command(player_); }, Qt::QueuedConnection);
}

void MprisService::ReportSeek() {
    // With nothing playing, letting go of the thumb moves nothing.
    if (player_.State() != PlayState::Stopped)
        playerAdaptor_->ReportSeek();
}

MprisService::Published MprisService::Current() {
    const std::optional<MediaTrack>& track = player_.CurrentTrack();
    return {player_.State(),     track ? track->serial : 0, player_.Volume(),
            player_.CanGoNext(), player_.CanPlay(),         player_.CanPause()};
}

void MprisService::PublishChanges() {
    const Published now = Current();
    QVariantMap changed;
    if (now.state != published_.state)
        changed["PlaybackStatus"] = playerAdaptor_->PlaybackStatus();
    if (now.track != published_.track)
        changed["Metadata"] = playerAdaptor_->Metadata();
    if (now.volume != published_.volume)
        changed["Volume"] = now.volume;
    if (now.canGoNext != published_.canGoNext) {
        changed["CanGoNext"] = now.canGoNext;
        // The adaptor reads both properties from CanGoNext, so they have to be announced together;
        // CanSeek follows CanPause in the same way below.
        changed["CanGoPrevious"] = now.canGoNext;
    }
    if (now.canPlay != published_.canPlay)
        changed["CanPlay"] = now.canPlay;
    if (now.canPause != published_.canPause) {
        changed["CanPause"] = now.canPause;
        changed["CanSeek"] = now.canPause;
    }
    // Stored before the early return and the send, so each difference is announced once.
    published_ = now;
    if (changed.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The last argument lists properties whose new value must be fetched; it is empty because the
    // values travel in changed.
    signal << PlayerInterface << changed << QStringList();
    bus_.send(signal);
}

} // namespace kavro
