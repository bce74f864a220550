/*
 * Runs the program's main window on generated tones and looks at it from outside, as a desktop
 * does through MPRIS on the session bus. SetUp makes the MP3 files and a catalogue naming them,
 * builds the window, fills its selection and last connects a listener whose signals the recorder
 * keeps. The window lives on the test's own thread, so bus calls and playerctl runs are started
 * without blocking and awaited in WaitFor, whose event loop lets the window answer. Tests can then
 * compare the replies and recorded signals with what the window shows.
 */
#include "bus_fixture.h"

#include "catalog/core/song.h"
#include "catalog/core/text.h"
#include "commands/catalogue_load.h"
#include "player/mpeg_player.h"
#include "selection/selection_drag.h"
#include "sound_server.h"
#include "test_audio.h"
#include "ui/controls/slider.h"
#include "ui/controls/tab_list_box.h"
#include "ui/main/player_row.h"
#include "window_parts.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <filesystem>

namespace kavro::test {
namespace {

const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// A catalogue line of a track of that size (a file of another size is another CD's).
std::string Line(const std::string& cd, const Tone& tone, const std::string& file,
                 std::uintmax_t size) {
    // The length column reads 00:03 for every track, whatever tone.seconds is; the size is the
    // value that has to match the real file.
    return PadText(cd, 10) + "; 00:03; " + ZeroNumber(static_cast<std::int32_t>(size), 8) + "; " +
           PadText(tone.artist + "; " + tone.album + "; " + tone.track + "; ", 85) + file + "\r\n";
}

// A catalogue's name for a file below the source path, with its backslashes.
std::string Catalogued(std::string file) {
    // SetUp uses this both to write the catalogue and to look its rows up, so tones/one.mp3 is
    // tones\one.mp3 in both places.
    std::replace(file.begin(), file.end(), '/', '\\');
    return file;
}

} // namespace

// A condition that already holds returns at once, without any event being handled. Otherwise it is
// tested about every 10 ms and once more at the end, so it must be cheap and free of side effects.
bool WaitFor(const std::function<bool()>& condition, int ms) {
    if (condition())
        return true;
    const QDeadlineTimer deadline(ms);
    QEventLoop loop;
    QTimer poll;
    // The timer can fire only inside exec, so quit never comes before the loop runs. The deadline
    // too is seen only on a tick.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(10);
    // A loop that waits for events, as the program's does: only then does the window announce
    // its changes.
    loop.exec();
    return condition();
}

Ran RunBeside(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {};
    // The program may be waiting for an answer from this thread's window, so events must run until
    // it exits; a blocking waitForFinished would stall both.
    if (!WaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Ran ran;
    // After a crash exitCode() means nothing, so the default of Ran stays.
    if (process.exitStatus() == QProcess::NormalExit)
        ran.exitCode = process.exitCode();
    ran.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    ran.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return ran;
}

std::vector<QVariant> SignalRecorder::valuesOf(const QString& property) const {
    std::vector<QVariant> values;
    for (const QVariantMap& change : changes)
        if (change.contains(property))
            values.push_back(change.value(property));
    return values;
}

std::vector<QString> SignalRecorder::titles() const {
    std::vector<QString> titles;
    // A map nested in a D-Bus variant arrives still marshalled, hence the qdbus_cast. Metadata
    // without a title adds an empty string, so there is one entry for each change.
    for (const QVariant& metadata : valuesOf(QStringLiteral("Metadata")))
        titles.push_back(qdbus_cast<QVariantMap>(metadata).value("xesam:title").toString());
    return titles;
}

void SignalRecorder::propertiesChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    // The subscription matches the object path, not the interface whose properties changed, so
    // that is filtered here. The third argument, the names of invalidated properties, is not kept.
    if (arguments.size() == 3 && arguments[0].toString() == PlayerInterface)
        changes.push_back(qdbus_cast<QVariantMap>(arguments[1]));
}

void SignalRecorder::seeked(const QDBusMessage& message) {
    // MPRIS gives the new position in microseconds, as a 64-bit number.
    if (!message.arguments().isEmpty())
        seeks.push_back(message.arguments()[0].toLongLong());
}

// The order here is also the order of the selection: row 0 is One, row 2 is Three.
const Tone MprisBusTest::Tones[3] = {{"tones/one.mp3", "Alpha", "Tones", "One", 3.2},
                                     {"tones/two.mp3", "Beta", "Tones", "Two", 2.4},
                                     {"tones/three.mp3", "Gamma", "Tones", "Three", 2.6}};

void MprisBusTest::SetUp() {
    if (!SoundServerStarted())
        GTEST_SKIP() << "pulseaudio could not start a null sink; the window plays to the "
                        "default sound output only";
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: the test runs under dbus-run-session";
    if (RunBeside("playerctl", {"--version"}).exitCode != 0)
        GTEST_SKIP() << "playerctl is not installed";

    std::filesystem::create_directories(folder.path() / "tones");
    std::string catalogue = "h1\r\nh2\r\n";
    for (const Tone& tone : Tones) {
        ASSERT_TRUE(make_mp3(mp3_kinds()[0], tone.seconds, folder.file(tone.file)))
            << "lame could not make " << tone.file;
        catalogue += Line("CD1", tone, Catalogued(tone.file),
                          std::filesystem::file_size(folder.file(tone.file)));
    }
    // A track without a file behind it: it is in the catalogue but not in the selection, which
    // holds just the three tones.
    catalogue += Line("CD9", {"", "Delta", "Tones", "Gone", 0}, "tones\\gone.mp3", 50000);
    const std::string file = folder.write("music.lst", catalogue);

    form = std::make_unique<TMainForm>(std::vector<std::string>{file}, &dialogs);
    for (const ScriptedDialogs::Asked& asked : dialogs.asked)
        ASSERT_NE(asked.what, "errorBox") << "start-up failed (is libmpegdll.so built beside "
                                             "the test?): "
                                          << asked.text;
    form->show();
    form->activateWindow();
    // Activation takes effect only through events, and the focus that playFromSelection sets needs
    // an active window.
    ASSERT_TRUE(WaitFor([&] { return form->isActiveWindow(); }));
    LoadCatalogue(state());
    // Source paths count from 1, so a single one sits at index 1.
    state().settings.SourcePaths[1] = folder.path().string() + "/";
    state().settings.SourcePathCount = 1;
    std::vector<int> rows;
    for (const Tone& tone : Tones)
        rows.push_back(catalogueRow(Catalogued(tone.file)));
    AddTracksToSelection(state(), rows, 0);
    ASSERT_EQ(state().sel.count(), 3);
    // Tests then find only the dialogs they caused themselves.
    dialogs.asked.clear();

    listener = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "listener");
    ASSERT_TRUE(listener.isConnected());
    // The empty service name accepts the signal from any sender at this path. Subscribing after
    // the set-up keeps signals sent earlier out of the recorder.
    ASSERT_TRUE(listener.connect(QString(), ObjectPath, "org.freedesktop.DBus.Properties",
                                 "PropertiesChanged", &recorder,
                                 SLOT(propertiesChanged(QDBusMessage))));
    ASSERT_TRUE(listener.connect(QString(), ObjectPath, PlayerInterface, "Seeked", &recorder,
                                 SLOT(seeked(QDBusMessage))));
}

// This also runs after a skipped SetUp, when there is no window and the reset does nothing.
void MprisBusTest::TearDown() {
    form.reset();
    QDBusConnection::disconnectFromBus("listener");
}

TMPEGPlayer& MprisBusTest::player() {
    return form->findChild<PlayerRow*>("PlayerRow")->player();
}

QString MprisBusTest::playingName() const {
    return Part<QLineEdit>(*form, "PlayingTrackName")->text();
}

QString MprisBusTest::title(int selRow) {
    return QString::fromStdString(TrackTitle(*state().sel.song(selRow)));
}

// Gives -1 when no song has that name; file must be in the catalogue's backslash form.
int MprisBusTest::catalogueRow(const std::string& file) {
    for (int row = 0; row < state().all.count(); ++row)
        if (state().all.song(row)->FileName.str() == file)
            return row;
    return -1;
}

Ran MprisBusTest::playerctl(const QStringList& arguments) {
    return RunBeside("playerctl", QStringList{"-p", "kavro"} + arguments);
}

// Returns while the call is still under way, so a test can act in between; the answer arrives only
// once events run again.
QDBusPendingCall MprisBusTest::callLater(const QString& interface, const QString& method) {
    return listener.asyncCall(
        QDBusMessage::createMethodCall(busName, ObjectPath, interface, method));
}

// False stands for an error reply as well as for no reply within 10 seconds.
bool MprisBusTest::call(const QString& interface, const QString& method) {
    QDBusPendingCall pending = callLater(interface, method);
    return WaitFor([&] { return pending.isFinished(); }, 10000) && !pending.isError();
}

QVariantMap MprisBusTest::properties(const QString& interface) {
    QDBusMessage getAll = QDBusMessage::createMethodCall(
        busName, ObjectPath, "org.freedesktop.DBus.Properties", "GetAll");
    getAll << interface;
    QDBusPendingReply<QVariantMap> reply = listener.asyncCall(getAll);
    // A failed or late reply gives an empty map, which looks the same as an interface without
    // properties.
    if (!WaitFor([&] { return reply.isFinished(); }, 10000) || reply.isError())
        return {};
    return reply.value();
}

bool MprisBusTest::elapsedAtLeast(int ms) {
    // Goes by the player's position and not by the clock, since an idle null sink may take its
    // first audio late. Opened() is asked first, so a track not yet open just prolongs the wait.
    return WaitFor([&] { return player().Opened() && player().CurrentPos() >= ms; });
}

void MprisBusTest::playFromSelection(int row) {
    state().sel.setCurrentRow(row);
    Part<TTabListBox>(*form, "sel")->setFocus();
    ASSERT_EQ(playerctl({"play"}).exitCode, 0);
    // The exit code tells only how playerctl fared; the name shown in the window proves that this
    // row is the one playing.
    ASSERT_TRUE(WaitFor([&] { return playingName() == title(row); }));
}

} // namespace kavro::test
