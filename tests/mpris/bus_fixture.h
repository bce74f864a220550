#pragma once

#include "scripted_dialogs.h"
#include "temp_folder.h"
#include "ui/main/main_form.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kavro {
class TMPEGPlayer;
}

namespace kavro::test {

// Long enough for every wait: the whole selection plus a poll.
constexpr int WaitMs = 30000;

// Runs the window's event loop, as the program does, until the condition holds or the time is
// up; whether it holds.
bool WaitFor(const std::function<bool()>& condition, int ms = WaitMs);

// What a program printed and how it ended.
struct Ran {
    int exitCode = -1; // -1 when it did not run to its end
    QString out;       // standard output, without the line end
    QString err;
};

// Runs a program while the window's event loop goes on, so that the window can answer it.
Ran RunBeside(const QString& program, const QStringList& arguments);

// The signals of the player's object, as another program on the bus receives them.
class SignalRecorder : public QObject {
    Q_OBJECT

public:
    // Each PropertiesChanged of the player interface: the properties and their new values.
    std::vector<QVariantMap> changes;
    std::vector<qlonglong> seeks; // each Seeked, in microseconds

    // The values a property was announced with, in order.
    std::vector<QVariant> valuesOf(const QString& property) const;
    // The titles announced in Metadata changes, "" for no track.
    std::vector<QString> titles() const;

public slots:
    void propertiesChanged(const QDBusMessage& message);
    void seeked(const QDBusMessage& message);
};

// A tone of the given seconds, made with lame, and the catalogue's names for it.
struct Tone {
    std::string file; // below the source path
    std::string artist, album, track;
    double seconds;
};

// The real main window over the real decoder library, on the session bus of the test program
// (a private one: the tests run under dbus-run-session), playing lame-made tones to the test's
// own PulseAudio null sink. The catalogue holds the tones and a track whose CD is missing; the
// selection holds the tones in order.
class MprisBusTest : public ::testing::Test {
protected:
    static const Tone Tones[3];

    void SetUp() override;
    void TearDown() override;

    AppState& state() { return form->state(); }
    TMPEGPlayer& player();
    QString playingName() const;
    QString title(int selRow);
    int catalogueRow(const std::string& file);

    // playerctl steering the window by its player name; what it printed.
    Ran playerctl(const QStringList& arguments);
    // Plays a selection track with playerctl's play, as the play button would.
    void playFromSelection(int row);
    // Calls a method of the window's object from another connection, without waiting.
    QDBusPendingCall callLater(const QString& interface, const QString& method);
    // The same, waiting; whether it was answered without an error.
    bool call(const QString& interface, const QString& method);
    QVariantMap properties(const QString& interface);
    // The player has played at least this far into its track.
    bool elapsedAtLeast(int ms);

    static inline const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
    QString busName = QStringLiteral("org.mpris.MediaPlayer2.kavro");
    // Another program on the bus: it listens to the window's signals and calls its methods.
    QDBusConnection listener{QString()};
    SignalRecorder recorder;
    TempFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};

} // namespace kavro::test
