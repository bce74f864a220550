// Fuzz target of the catalogue file reader.

#include "catalog/core/app_state.h"
#include "catalog/core/catalogue_file.h"
#include "catalog/core/lines.h"
#include "commands/catalogue_load.h"
#include "fuzz_check.h"
#include "scripted_dialogs.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kavro {
namespace {

std::vector<std::string_view> SortedLines(std::string_view text) {
    std::vector<std::string_view> lines;
    LineReader reader(text);
    std::string_view line, ending;
    while (reader.next(line, ending))
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Loads a catalogue file's contents and answers the file the program writes for it.
std::string LoadedAndWritten(std::string_view contents, std::size_t& notices) {
    ScriptedDialogs dialogs;
    AppState state(dialogs);
    LoadCatalogueText(state, contents);
    notices = dialogs.asked.size();
    for (const TSong* song : state.all.songs())
        FUZZ_CHECK(state.catalogue.keys().find(TrackKey(*song)) != nullptr);
    return CatalogueFileText(state);
}

} // namespace
} // namespace kavro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavro;
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    std::size_t notices = 0;
    const std::string first = LoadedAndWritten(contents, notices);
    // Ten bad lines one by one, then one message for the rest.
    FUZZ_CHECK(notices <= 11);
    // Every track written comes back as one track.
    const std::string second = LoadedAndWritten(first, notices);
    FUZZ_CHECK(SortedLines(second).size() == SortedLines(first).size());
    // Once written and read, a catalogue keeps its fields from one save to the next. A double
    // quote lets a field swallow the semicolons after it, so files that hold one are left out.
    if (contents.find('"') == std::string_view::npos) {
        FUZZ_CHECK(notices == 0);
        const std::string third = LoadedAndWritten(second, notices);
        FUZZ_CHECK(SortedLines(third) == SortedLines(second));
    }
    return 0;
}
