#pragma once

#include "catalog/core/app_state.h"
#include "catalog/core/song.h"
#include "commands/catalogue_tracks.h"
#include "scripted_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kavro {

// Adds one catalogue track, filled by fill, the way the program adds tracks; the catalogue
// made so counts as loaded, not changed.
inline TSong* AddTrackTo(AppState& state, const std::function<void(TSong&)>& fill) {
    const bool changed = state.catalogueChanged();
    bool added = false;
    TSong* song = AddTracks(state, [&](TSong& made) {
                      if (added)
                          return false;
                      fill(made);
                      return added = true;
                  }).front();
    changed ? state.markCatalogueChanged() : state.clearCatalogueChanged();
    return song;
}

// A program state with scripted answers and a small catalogue made by the test.
class StateTest : public ::testing::Test {
protected:
    // A catalogue track named after its row: artist "A<n>", track "T<n>", on CD "CD<n>".
    TSong* addTrack(int seconds = 200, int size = 3000000) {
        const std::string n = std::to_string(state.all.count());
        return addTrack("CD" + n, "ART\\SONG" + n + ".MP3", "A" + n, "T" + n, seconds, size);
    }
    TSong* addTrack(const std::string& cdid, const std::string& fileName, const std::string& artist,
                    const std::string& track, int seconds = 200, int size = 3000000) {
        return AddTrackTo(state, [&](TSong& song) {
            song.CDID.assign(cdid);
            song.FileName = PathText(fileName);
            song.Artist = HeapText(artist);
            song.Track = HeapText(track);
            SetPlayTime(song, seconds);
            song.Size = size;
        });
    }
    void addTracks(int count) {
        for (int i = 0; i < count; ++i)
            addTrack();
    }
    // Puts catalogue rows into the selection in this order, as the program numbers them.
    void selectRows(const std::vector<int>& rows) {
        for (const int row : rows) {
            state.all.song(row)->Number = state.sel.count() + 1;
            state.sel.append(state.all.song(row));
        }
    }
    void selectInCatalogue(const std::vector<int>& rows) {
        for (const int row : rows)
            state.all.setSelected(row, true);
    }

    // Each selection row as "<Number> <artist>", so order and numbering show together.
    std::vector<std::string> selection() const {
        std::vector<std::string> rows;
        for (const TSong* song : state.sel.songs())
            rows.push_back(std::to_string(song->Number) + " " + song->Artist.str());
        return rows;
    }
    std::vector<std::string> catalogue() const {
        std::vector<std::string> rows;
        for (const TSong* song : state.all.songs())
            rows.push_back(song->Artist.str());
        return rows;
    }

    ScriptedDialogs dialogs;
    AppState state{dialogs};
};

} // namespace kavro
