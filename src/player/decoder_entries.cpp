/*
 * Fills a table of function pointers from a loaded library, looking each up by name. The lookups
 * are chained, so the first missing entry ends them and the whole table is given up.
 */
#include "player/decoder_entries.h"

namespace kavro::decoder {

namespace {

// Entry is deduced from the field passed in; the cast checks nothing, so the field's type must
// match the library's function.
template <class Entry> bool Bind(LibraryHandle library, const char* name, Entry& entry) {
    entry = reinterpret_cast<Entry>(DynamicLibraryEntry(library, name));
    return entry != nullptr;
}

} // namespace

bool BindEntries(LibraryHandle library, Entries& e) {
    const bool all =
        Bind(library, "init", e.init) && Bind(library, "deinit", e.deinit) &&
        Bind(library, "Open", e.Open) && Bind(library, "Pause", e.Pause) &&
        Bind(library, "Restart", e.Restart) && Bind(library, "Stop", e.Stop) &&
        Bind(library, "SetPriority", e.SetPriority) &&
        Bind(library, "SetOutputDevice", e.SetOutputDevice) && Bind(library, "Play", e.Play) &&
        Bind(library, "Close", e.Close) && Bind(library, "GetFrequency", e.GetFrequency) &&
        Bind(library, "GetBitrate", e.GetBitrate) && Bind(library, "GetLayer", e.GetLayer) &&
        Bind(library, "GetPlayerMode", e.GetPlayerMode) &&
        Bind(library, "GetCurrentPos", e.GetCurrentPos) &&
        Bind(library, "GetLength", e.GetLength) &&
        Bind(library, "ResetPlayerMode", e.ResetPlayerMode) && Bind(library, "Seek", e.Seek) &&
        Bind(library, "LastError", e.LastError);
    // Drops what was bound before the gap: without "Seek", the pointers from init to
    // ResetPlayerMode are reset too.
    if (!all)
        e = Entries{};
    return all;
}

} // namespace kavro::decoder
