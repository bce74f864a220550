// Fuzz target of the selection file reader, over a small catalogue.

#include "catalog/core/app_state.h"
#include "commands/catalogue_tracks.h"
#include "fuzz_check.h"
#include "scripted_dialogs.h"
#include "selection/selection_file.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace kavro {
namespace {

// Keys that differ in case only, and one of the longest a key can be.
void MakeCatalogue(AppState& state) {
    const char* const keys[][2] = {
        {"CD1", "MIRA\\BLUE\\RAIN.MP3"},
        {"CD2", "ZED\\LAST.MP3"},
        {"cd2", "zed\\last.mp3"},
        {"CD3", ""},
    };
    std::size_t next = 0;
    AddTracks(state, [&](TSong& song) {
        if (next == std::size(keys))
            return false;
        const auto& key = keys[next++];
        song.CDID.assign(key[0]);
        song.FileName = PathText(*key[1] ? std::string(key[1]) : std::string(251, 'L'));
        song.Artist = HeapText(key[0]);
        return true;
    });
}

} // namespace
} // namespace kavro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavro;
    ScriptedDialogs dialogs;
    AppState state(dialogs);
    MakeCatalogue(state);
    ReadSelectionText(state, std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(!state.selectionChanged());
    // Rows are numbered from 1 without gaps, each track in one row.
    for (int row = 0; row < state.sel.count(); ++row)
        FUZZ_CHECK(state.sel.song(row)->Number == row + 1);
    // What is written reads back as the same selection.
    const std::string written = SelectionFileText(state);
    ReadSelectionText(state, written);
    FUZZ_CHECK(SelectionFileText(state) == written);
    FUZZ_CHECK(dialogs.asked.empty());
    return 0;
}
