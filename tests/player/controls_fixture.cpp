/*
 * Sets up a catalogue whose track n has artist "An" and file "Sn.MP3", and turns the fake
 * decoder's call log back into artist names. Tests select rows, start a track and end it through
 * these helpers, then ask which files were opened.
 */
#include "controls_fixture.h"

#include "catalog/core/song.h"
#include "state_fixture.h"

#include <filesystem>

namespace kavro::test {

ControlsTest::ControlsTest() {
    view.controls = &controls;
    // The controls give the player the window's settings; the test keeps its own decoder copy.
    player.SetPathToDLL(folder.path().toStdString());
    Load();
    // The path list is filled from index 1, so a count of 1 covers just this entry.
    state.settings.SourcePaths[1] = media.path().string() + "/";
    state.settings.SourcePathCount = 1;
    for (int n = 0; n < Tracks; ++n) {
        const TSong* song = AddTrackTo(state, [&](TSong& made) {
            made.Artist = HeapText("A" + std::to_string(n));
            made.Track = HeapText("T" + std::to_string(n));
            made.FileName = PathText("S" + std::to_string(n) + ".MP3");
            made.CDID.assign("CD1");
        });
        media.write(song->FileName.str(), "not decoded by the fake");
    }
}

ControlsTest::~ControlsTest() {
    ClearCatalogue(state);
}

void ControlsTest::Select(const std::vector<int>& rows) {
    for (const int row : rows)
        state.sel.append(Track(row));
}

std::vector<std::string> ControlsTest::Opened() const {
    std::vector<std::string> artists;
    for (const std::string& call : fake->Calls()) {
        if (!call.starts_with("Open("))
            continue;
        // For "Open(/m/S2.MP3,0)" this takes "/m/S2.MP3", and the digits after the S make "A2".
        // Searching for the last comma keeps commas within the path.
        const std::string path = call.substr(5, call.rfind(',') - 5);
        const std::string file = std::filesystem::path(path).filename().string();
        artists.push_back("A" + file.substr(1, file.find('.') - 1));
    }
    return artists;
}

void ControlsTest::Playing(TSong* song) {
    controls.PlayTrack(*song);
    fake->ClearCalls();
}

void ControlsTest::EndOfPlay() {
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(fake->EndPlay());
    player.TimerTick(nullptr);
}

} // namespace kavro::test
