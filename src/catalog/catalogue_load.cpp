#include "catalog/catalogue_load.h"

#include "catalog/app_state.h"
#include "catalog/catalogue.h"
#include "catalog/catalogue_tracks.h"
#include "catalog/lines.h"
#include "catalog/ordering.h"
#include "catalog/song.h"
#include "catalog/text.h"
#include "catalog/user_dialogs.h"
#include "platform/files.h"

#include <cstdint>
#include <exception>

namespace kavro {
namespace {

// Shows the lines that do not hold seven fields as they are read, but only the first few
// one by one: then how many more there were, so a damaged file cannot bury the user in boxes.
class BadLines {
public:
    explicit BadLines(UserDialogs& dialogs) : dialogs_(dialogs) {}

    void report(std::string_view line) {
        if (shown_ == MaxShown) {
            ++more_;
            return;
        }
        ++shown_;
        // The line as a reader of 255-character lines sees it, which also keeps the box small.
        tell(std::string(line.substr(0, MaxText)));
    }

    void finish() {
        if (more_ > 0)
            tell(std::to_string(more_) +
                 (more_ == 1 ? " more line does not" : " more lines do not") + " have " +
                 NumberText(CatalogueFields) + " fields.");
    }

private:
    static constexpr int MaxShown = 10;

    void tell(const std::string& text) {
        dialogs_.messageBox(text, MessageKind::Information, ButtonBit(DialogButton::OK));
    }

    UserDialogs& dialogs_;
    int shown_ = 0;
    std::int64_t more_ = 0;
};

} // namespace

void LoadCatalogue(AppState& state) {
    ShowCatalogueName(state);
    std::string contents;
    if (state.CatalogueFileName.empty() || !ReadWholeFile(state.CatalogueFileName, contents))
        return;
    LoadCatalogueText(state, contents);
}

void LoadCatalogueText(AppState& state, std::string_view contents) {
    ClearCatalogue(state);
    std::int64_t sizeHundreds = 0; // 64 bits: catalogues beyond 214 GB stay right
    std::int64_t seconds = 0;
    BadLines badLines(state.dialogs);
    LineReader lines(contents);
    std::string_view line, ending;
    for (int header = 0; header < 2; ++header)
        lines.next(line, ending);
    AddTracks(state, [&](TSong& song) {
        if (!lines.next(line, ending))
            return false;
        if (ParseCatalogueLine(song, line) != CatalogueFields)
            badLines.report(line);
        sizeHundreds += song.Size / 100;
        seconds += song.Seconds;
        return true;
    });
    badLines.finish();
    state.CatalogueChanged = false;

    SortByArtistForced(state);
    state.setAllTotal(AllTotalText(state.all.count(), sizeHundreds, seconds));
}

void LoadStartCatalogue(AppState& state) {
    try {
        LoadCatalogue(state);
    } catch (...) {
        ClearCatalogue(state);
        ShowEscapedError(std::current_exception(), state.dialogs);
    }
    if (state.all.count() > 0)
        state.all.setCurrentRow(0);
}

} // namespace kavro
