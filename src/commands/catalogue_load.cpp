#include "commands/catalogue_load.h"

#include "catalog/core/app_state.h"
#include "catalog/core/catalogue_file.h"
#include "catalog/core/lines.h"
#include "catalog/core/ordering.h"
#include "catalog/core/song.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "commands/catalogue_tracks.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/worker_threads.h"
#include "selection/selection_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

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

    void tell(const std::string& text) { Tell(dialogs_, text, MessageKind::Information); }

    UserDialogs& dialogs_;
    int shown_ = 0;
    std::int64_t more_ = 0;
};

// The text of a file read a part at a time, each part up to its last whole line and the rest of
// it kept for the next, so that only two parts of the file are held at a time: the one whose
// lines are parsed and the next, read meanwhile on a thread of its own.
class FileText {
public:
    // Parts of a thirty-second of the file, from one to four blocks, so that a small catalogue
    // is not held twice.
    explicit FileText(FileBlocks& file)
        : file_(file), partSize_(std::clamp(file.size() / 32, FileBlocks::BlockSize,
                                            4 * FileBlocks::BlockSize)) {}
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;

    bool next(std::string_view& lines) {
        if (atEnd_)
            return false;
        if (!started_) {
            started_ = true;
            readAhead();
        }
        reader_.join(); // throws what reading threw
        text_.erase(0, whole_);
        text_ += ahead_;
        atEnd_ = aheadAtEnd_;
        whole_ = atEnd_ ? text_.size() : WholeLinesLength(text_);
        lines = std::string_view(text_).substr(0, whole_);
        if (!atEnd_)
            reader_.start([this] { readAhead(); });
        return true;
    }

private:
    void readAhead() {
        ahead_.clear();
        aheadAtEnd_ = false;
        while (!aheadAtEnd_ && ahead_.size() < partSize_)
            aheadAtEnd_ = !file_.readMore(ahead_);
    }

    FileBlocks& file_;
    std::size_t partSize_;
    std::string text_;
    std::size_t whole_ = 0;
    bool atEnd_ = false;
    bool started_ = false;
    std::string ahead_; // the next part, while reader_ runs its
    bool aheadAtEnd_ = false;
    WorkerThreads reader_;
};

// Replaces the catalogue by the tracks of the lines after the first two of the texts nextText
// gives, each of whole lines. The lines of a text are read on a few threads at once.
void LoadLines(AppState& state, const std::function<bool(std::string_view&)>& nextText) {
    ClearCatalogue(state);
    BadLines badLines(state.dialogs);
    NewTracks tracks;
    std::vector<std::string_view> lines;
    std::vector<unsigned char> whole; // of each line: whether it holds all its fields
    int header = 2;
    for (std::string_view text; nextText(text);) {
        lines.clear();
        LineReader reader(text);
        for (std::string_view line, ending; reader.next(line, ending);) {
            if (header > 0)
                --header;
            else
                lines.push_back(line);
        }
        whole.assign(lines.size(), 0);
        tracks.make(lines.size(), [&](std::size_t i, TSong& song, const TSong* previous) {
            whole[i] = ParseCatalogueLine(song, lines[i], previous) == CatalogueFields;
        });
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!whole[i])
                badLines.report(lines[i]);
    }
    badLines.finish();

    // One sort after the other, each on every processor: at once, their buffers would add up.
    std::vector<TSong*> byArtist = SortedTracks(tracks.songs(), SortKeyKind::Artist);
    AddTracks(state, tracks);
    state.clearCatalogueChanged();
    SortByArtistForced(state, std::move(byArtist));
    ShowCatalogueTotals(state);
    ReleaseFreeMemory();
}

} // namespace

bool LoadCatalogue(AppState& state) {
    ShowCatalogueName(state);
    FileBlocks file;
    if (state.CatalogueFileName.empty() || state.CatalogueFileName == NewCatalogueName ||
        !file.open(state.CatalogueFileName))
        return false;
    FileText text(file);
    LoadLines(state, [&](std::string_view& lines) { return text.next(lines); });
    if (file.failed()) {
        // What was read of it is no catalogue to work on, let alone to save over the file.
        ClearCatalogue(state);
        state.setAllTotal(AllTotalText(0, 0, 0));
        Tell(state.dialogs,
             "Could not read the catalogue " + state.CatalogueFileName + ": " +
                 std::strerror(file.error()),
             MessageKind::Error);
        return false;
    }
    return true;
}

void LoadCatalogueText(AppState& state, std::string_view contents) {
    bool given = false;
    LoadLines(state, [&](std::string_view& lines) {
        lines = contents;
        return !std::exchange(given, true);
    });
}

void LoadStartCatalogue(AppState& state, const std::string& selection) {
    // A save killed mid-way left a temporary file as large as the catalogue beside it.
    if (state.CatalogueFileName != NewCatalogueName) {
        const std::string folder = NativeFolderWithSlash(state.CatalogueFileName);
        RemoveStaleTemporaryFiles(folder.empty() ? "." : folder);
    }
    try {
        LoadCatalogue(state);
    } catch (...) {
        ClearCatalogue(state);
        ShowEscapedError(std::current_exception(), state.dialogs);
    }
    if (state.all.count() > 0)
        state.all.setCurrentRow(0);
    if (!selection.empty())
        OpenSelectionFile(state, selection);
}

} // namespace kavro
