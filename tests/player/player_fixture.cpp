/*
 * Gives the player tests a fake decoder of their own and the steps they share. The constructor
 * copies the library into a temporary folder, attaches the fake to that copy and points the player
 * at the same folder, so what a test sets on the fake is what the player meets once LoadDLL has
 * run.
 */
#include "player_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace kavro::test {

std::string CopyDecoder(const std::string& from, const std::string& folder,
                        const std::string& name) {
    const auto target = std::filesystem::path(folder) / name;
    std::filesystem::copy_file(std::filesystem::path(from) / LibraryFile, target);
    return target.string();
}

bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more after the loop, so a condition met in the last pass counts even if the time
    // is up.
    return done();
}

ScopedWorkingFolder::ScopedWorkingFolder(const std::string& folder)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
    std::filesystem::current_path(previous_);
}

PlayerTest::PlayerTest()
    : file(CopyDecoder(FakeDecoderFolder(), folder.path().toStdString())),
      fake(std::make_unique<FakeDecoder>(file)) {
    player.SetPathToDLL(folder.path().toStdString());
}

PlayerTest::~PlayerTest() {
    try {
        // UnloadDLL throws when nothing is loaded, and an exception leaving a destructor would end
        // the test program.
        player.UnloadDLL();
    } catch (const TMPEGError&) {
        // not loaded: nothing to release
    }
}

void PlayerTest::LoadAndOpen(const std::string& name) {
    player.LoadDLL();
    player.SetStreamName(name);
    player.Open();
}

void PlayerTest::StartPlaying() {
    LoadAndOpen();
    player.Play();
}

std::vector<std::string> PlayerTest::CallsOf(const std::function<void()>& action) {
    fake->ClearCalls();
    action();
    return fake->Calls();
}

} // namespace kavro::test
