#pragma once

#include "fake_decoder.h"
#include "player/mpeg_player.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace kavro::test {

inline const std::string LibraryFile = "libmpegdll.so";

// Copies the fake decoder from a folder of its builds to folder/name; a copy is a library of its
// own, with its own state, loaded and released independently of every other copy.
std::string CopyDecoder(const std::string& from, const std::string& folder,
                        const std::string& name = LibraryFile);

// The TMPEGError that action throws; a failure when it throws none.
template <class Action> TMPEGError ErrorOf(Action action) {
    try {
        action();
    } catch (const TMPEGError& error) {
        return error;
    }
    ADD_FAILURE() << "no TMPEGError thrown";
    return TMPEGError("", 255);
}

// Runs the event loop until done() holds or five seconds pass; answers done().
bool WaitFor(const std::function<bool()>& done);

// Changes the working folder for the life of the object.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::string& folder);
    ~ScopedWorkingFolder();

private:
    std::filesystem::path previous_;
};

// A player whose PathToDLL names a private copy of the fake decoder, which the test steers.
class PlayerTest : public ::testing::Test {
protected:
    PlayerTest();
    ~PlayerTest() override;

    void Load() { player.LoadDLL(); }
    void LoadAndOpen(const std::string& name = "song.mp3");
    void StartPlaying();
    std::vector<std::string> CallsOf(const std::function<void()>& action);

    QTemporaryDir folder;
    std::string file;
    std::unique_ptr<FakeDecoder> fake;
    TMPEGPlayer player;
};

} // namespace kavro::test
