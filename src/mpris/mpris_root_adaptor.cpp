/*
 * Hands the desktop's raise and quit requests to MprisService::Later, so the caller has its answer
 * before the window moves or the program begins to close.
 */
#include "mpris/mpris_root_adaptor.h"

#include "mpris/media_player.h"
#include "mpris/mpris_service.h"

namespace kavro {

MprisRootAdaptor::MprisRootAdaptor(QObject* object, MprisService& service)
    : QDBusAbstractAdaptor(object), service_(service) {}

void MprisRootAdaptor::Raise() {
    service_.Later([](MediaPlayer& player) { player.Raise(); });
}

void MprisRootAdaptor::Quit() {
    service_.Later([](MediaPlayer& player) { player.Quit(); });
}

} // namespace kavro
