#pragma once

#include "mpris/media_player.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kavro {

class MprisPlayerAdaptor;

// The player row as an MPRIS 2 player on the desktop's session bus, for media keys, the
// desktop's media controls and playerctl: the bus name org.mpris.MediaPlayer2.kavro (with
// ".instance<pid>" when another program holds it), the object /org/mpris/MediaPlayer2.
// Changes of the state, the track, the volume or what can be done are announced with
// PropertiesChanged once the event loop has done its work, whatever made them: a button, the
// desktop, the end of a track, a track deleted.
class MprisService : public QObject {
    Q_OBJECT

public:
    // Registers the player on the session bus; none, and nothing said about it, when there is
    // no bus or the registration fails.
    static std::unique_ptr<MprisService> Start(MediaPlayer& player);
    ~MprisService() override;

    const QString& busName() const { return busName_; }
    MediaPlayer& player() { return player_; }

    // Runs a command of the desktop's after its call has been answered, on the window's thread
    // as a click would: a question it asks or an error it shows holds up no caller.
    void Later(std::function<void(MediaPlayer&)> command);
    // The position slider's thumb was let go in the window.
    void ReportSeek();

private:
    // What PropertiesChanged has announced.
    struct Published {
        PlayState state = PlayState::Stopped;
        int track = 0; // its serial; 0 for none
        double volume = 0;
        bool canGoNext = false;
        bool canPlay = false;
        bool canPause = false;
    };

    MprisService(MediaPlayer& player, QDBusConnection bus);
    bool Register();
    Published Current();
    void PublishChanges();

    MediaPlayer& player_;
    QDBusConnection bus_;
    QObject object_; // the object on the bus, holding the two adaptors
    MprisPlayerAdaptor* playerAdaptor_;
    QString busName_;
    Published published_;
};

} // namespace kavro
