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
#include "platform/memory.h"
#include "platform/native_path.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>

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

// The lines of a file read block by block: each block up to its last whole line, the rest of it
// kept for the next, so that only one block of the file is held at a time.
class FileLines {
public:
    explicit FileLines(FileBlocks& file) : file_(file) {}

    bool next(std::string_view& line) {
        std::string_view ending;
        while (!lines_.next(line, ending))
            if (!readMore())
                return false;
        return true;
    }

private:
    bool readMore() {
        if (atEnd_)
            return false;
        text_.erase(0, whole_);
        atEnd_ = !file_.readMore(text_);
        whole_ = atEnd_ ? text_.size() : WholeLinesLength(text_);
        lines_ = LineReader(std::string_view(text_).substr(0, whole_));
        return true;
    }

    FileBlocks& file_;
    std::string text_;
    std::size_t whole_ = 0;
    bool atEnd_ = false;
    LineReader lines_{std::string_view()};
};

// Replaces the catalogue by the tracks of the lines nextLine gives after the first two.
void LoadLines(AppState& state, const std::function<bool(std::string_view&)>& nextLine) {
    ClearCatalogue(state);
    std::int64_t sizeHundreds = 0; // 64 bits: catalogues beyond 214 GB stay right
    std::int64_t seconds = 0;
    BadLines badLines(state.dialogs);
    std::string_view line;
    for (int header = 0; header < 2; ++header)
        nextLine(line);
    const TSong* previous = nullptr;
    AddTracks(state, [&](TSong& song) {
        if (!nextLine(line))
            return false;
        if (ParseCatalogueLine(song, line, previous) != CatalogueFields)
            badLines.report(line);
        previous = &song;
        sizeHundreds += song.Size / 100;
        seconds += song.Seconds;
        return true;
    });
    badLines.finish();
    state.CatalogueChanged = false;

    SortByArtistForced(state);
    state.setAllTotal(AllTotalText(state.all.count(), sizeHundreds, seconds));
    ReleaseFreeMemory();
}

} // namespace

void LoadCatalogue(AppState& state) {
    ShowCatalogueName(state);
    FileBlocks file;
    if (state.CatalogueFileName.empty() || !file.open(state.CatalogueFileName))
        return;
    // A name found without regard to case or with backslashes names the file read from now on,
    // so that saving replaces it instead of making a second file beside it.
    state.CatalogueFileName = NativePath(state.CatalogueFileName);
    FileLines lines(file);
    LoadLines(state, [&](std::string_view& line) { return lines.next(line); });
    if (file.failed()) {
        // What was read of it is no catalogue to work on, let alone to save over the file.
        ClearCatalogue(state);
        state.setAllTotal(AllTotalText(0, 0, 0));
        state.dialogs.messageBox("Could not read the catalogue " + state.CatalogueFileName + ": " +
                                     std::strerror(file.error()),
                                 MessageKind::Error, ButtonBit(DialogButton::OK));
    }
}

void LoadCatalogueText(AppState& state, std::string_view contents) {
    LineReader lines(contents);
    LoadLines(state, [&](std::string_view& line) {
        std::string_view ending;
        return lines.next(line, ending);
    });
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
