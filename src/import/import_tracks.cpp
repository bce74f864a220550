/*
 * Turns a folder's file names into rows of file name, artist, album and track that the user can
 * correct before adding them. The rows are the working state: a step splits a row with RowFields,
 * changes its names and writes it back with JoinRow. Names come from the file name's pattern, then
 * the forced names, the folder name and last the tags, if asked for. activate has to come first,
 * since it loads the remembered formats that translate later writes back to the shared
 * ImportMemory.
 */
#include "import/import_tracks.h"

#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "commands/edit_track_dialog.h"

#include <algorithm>
#include <utility>

namespace kavro {
namespace {

constexpr std::size_t FieldsPerRow = 4;

// JoinRow stores an empty name as one blank, so a field counts as unfilled when nothing is left
// after trimming, not just when its length is zero.
bool Unfilled(std::string_view field) {
    return TrimView(field).empty();
}

// Adds a format at the end of its list unless the list holds it, compared without regard to
// the case of a to z; an empty format is no item.
void Remember(std::vector<std::string>& items, const std::string& text) {
    if (text.empty())
        return;
    const bool held = std::any_of(items.begin(), items.end(), [&](const std::string& item) {
        return CompareText(item, text) == 0;
    });
    if (!held)
        items.push_back(text);
}

// The innermost folder name of a path below the import root ("" at the root).
std::string_view InnermostFolder(std::string_view path) {
    // "U2\Pop\" loses its last backslash, the search then finds the one at index 2, and "Pop"
    // remains. With the backslash kept, the result would be empty.
    if (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Cuts at the last dot alone, so "01. Pop.mp3" gives "01. Pop"; a name without a dot is returned
// whole.
std::string_view WithoutExtension(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
}

} // namespace

TImportTracks::TImportTracks(ImportMemory& memory, std::string folderPath,
                             const std::vector<std::string>& fileNames, TagReader tags)
    : memory_(memory), folderPath_(std::move(folderPath)), tags_(std::move(tags)) {
    // A row starts as the bare file name. RowFields pads it to four fields, so it can be read
    // before the first translation.
    rows_.reserve(fileNames.size());
    for (const std::string& name : fileNames)
        rows_.push_back(name);
}

const std::vector<std::string>& TImportTracks::HelpLines() {
    static const std::vector<std::string> lines = {
        "Char         Skip anything until after this char",
        "Artist        Artist Name",
        "Album       Album Name",
        "Track        Track Name",
        "",
        "Sample :   -Artist-Album-Track",
        "(for XKW-U2-Pop-Discotheque.mp3)",
    };
    return lines;
}

// Fields at runs of tabs, as the rows are built; no quoting, so a file name that begins with a
// double quote stays whole.
std::vector<std::string> TImportTracks::RowFields(std::string_view row) {
    std::vector<std::string> fields;
    std::size_t i = row.find_first_not_of(Tab);
    // A file name, two tabs and "Pop" give "Pop" as the artist, not the album, which is why
    // JoinRow has to put a blank in empty fields. Text after the fourth field is dropped.
    while (i != std::string_view::npos && fields.size() < FieldsPerRow) {
        const std::size_t end = row.find(Tab, i);
        fields.emplace_back(row.substr(i, end == std::string_view::npos ? end : end - i));
        i = end == std::string_view::npos ? end : row.find_first_not_of(Tab, end);
    }
    fields.resize(FieldsPerRow);
    return fields;
}

// A name field never holds a tab or a line break, and an empty one holds one blank, so that no
// field vanishes when the row is split again.
std::string TImportTracks::JoinRow(std::vector<std::string> fields) {
    std::string row;
    for (std::size_t n = 0; n < fields.size(); ++n) {
        std::string& field = fields[n];
        field = OneLine(field);
        std::replace(field.begin(), field.end(), Tab, ' ');
        if (field.empty())
            field.assign(1, ' ');
        if (n > 0)
            row += Tab;
        row += field;
    }
    return row;
}

void TImportTracks::activate() {
    // The flag is set before any work, and later calls leave here, so that names the user has
    // edited are not translated over.
    if (std::exchange(activated_, true))
        return;
    // Both formats must be loaded before translating: translate copies these fields into the
    // memory and would otherwise replace the remembered formats with empty ones.
    Format = memory_.FormatText;
    PathFormat = memory_.PathFormatText;
    translate(false);
}

void TImportTracks::translateAll() {
    translate(false);
}

void TImportTracks::translateSelected() {
    translate(true);
}

void TImportTracks::setFillFromTags(bool fill) {
    // Stored first, because translate reads the setting from the memory.
    memory_.FillFromTags = fill;
    translate(false);
}

void TImportTracks::translate(bool selectedOnly) {
    memory_.FormatText = CutText(Format);
    memory_.PathFormatText = CutText(PathFormat);
    const std::string namePattern = NamePattern(memory_.FormatText);

    // The folder name is the same for every row, so it is matched once. At the import root these
    // names stay empty and fill nothing.
    PatternNames pathNames;
    if (!folderPath_.empty())
        ApplyNamePattern(NamePattern(memory_.PathFormatText), InnermostFolder(folderPath_),
                         pathNames);
    Remember(memory_.FormatItems, memory_.FormatText);
    Remember(memory_.PathFormatItems, memory_.PathFormatText);

    // The two lists run in parallel: names[i] belongs to rows_[rows[i]]. Rows that are not
    // selected stay out of both and keep their text.
    std::vector<std::size_t> rows;
    std::vector<PatternNames> names;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (selectedOnly && !selected_.contains(static_cast<int>(row)))
            continue;
        rows.push_back(row);
        names.push_back(translateRow(RowFields(rows_[row])[0], pathNames, namePattern));
    }
    // A default-constructed reader is empty and would throw when called, so it is tested along
    // with the setting.
    if (memory_.FillFromTags && tags_)
        fillFromTags(rows, names);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string& row = rows_[rows[i]];
        // Just the file name survives from the old row; names edited by hand are replaced by the
        // newly derived ones.
        row = JoinRow({RowFields(row)[0], names[i].artist, names[i].album, names[i].track});
    }
}

// Derives one row's names without touching the row. With the format "Track" and the path format
// "Artist-Album", "Discotheque.mp3" in the folder "U2-Pop" gets its track from the file name, and
// U2 and Pop from the folder.
PatternNames TImportTracks::translateRow(const std::string& fileName, const PatternNames& pathNames,
                                         const std::string& namePattern) const {
    PatternNames names{" ", " ", " "};
    ApplyNamePattern(namePattern, WithoutExtension(fileName), names);
    if (!ForceAlbum.empty())
        names.album = ForceAlbum;
    if (!ForceArtist.empty())
        names.artist = ForceArtist;
    // The folder fills what is still blank and never overrides a file or forced name. A forced
    // name made of blanks passes the test above, yet counts as unfilled here.
    if (Unfilled(names.album) && !Unfilled(pathNames.album))
        names.album = pathNames.album;
    if (Unfilled(names.artist) && !Unfilled(pathNames.artist))
        names.artist = pathNames.artist;
    return names;
}

// The tags of the files whose names are not all filled are read in one go, each file once for
// the dialog's life; names still blank take what the tags hold.
void TImportTracks::fillFromTags(const std::vector<std::size_t>& rows,
                                 std::vector<PatternNames>& names) {
    const auto blank = [](const PatternNames& found) {
        return Unfilled(found.artist) || Unfilled(found.album) || Unfilled(found.track);
    };
    // A file is asked for when a name is blank, it has no stored answer and it is not listed yet.
    // A stored answer with empty names also counts as read.
    std::vector<std::string> unread;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string file = RowFields(rows_[rows[i]])[0];
        if (blank(names[i]) && !tagsRead_.contains(file) &&
            std::find(unread.begin(), unread.end(), file) == unread.end())
            unread.push_back(std::move(file));
    }
    if (!unread.empty()) {
        std::vector<PatternNames> read = tags_(unread);
        // A cancelled read returns fewer entries. The files it did not reach get no stored answer,
        // so a later translation asks for them again.
        for (std::size_t i = 0; i < unread.size() && i < read.size(); ++i)
            tagsRead_[unread[i]] = std::move(read[i]);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto tagged = tagsRead_.find(RowFields(rows_[rows[i]])[0]);
        if (tagged == tagsRead_.end())
            continue;
        // The pairs hold pointers, so the assignment reaches the caller's names and not a copy.
        for (auto [name, tag] : {std::pair{&names[i].artist, &tagged->second.artist},
                                 std::pair{&names[i].album, &tagged->second.album},
                                 std::pair{&names[i].track, &tagged->second.track}})
            if (Unfilled(*name) && !Unfilled(*tag))
                *name = *tag;
    }
}

void TImportTracks::replaceText(UserDialogs& dialogs) {
    const std::optional<std::string> search =
        dialogs.inputText("Replace Chars", "Enter Search Char :", "");
    if (!search)
        return;
    const std::optional<std::string> replacement =
        dialogs.inputText("Replace Chars", "Enter Replace Char :", "");
    // An empty replacement is valid and deletes the search text, while a cancelled input or an
    // empty search text changes nothing.
    if (!replacement || search->empty())
        return;
    for (std::string& row : rows_) {
        std::vector<std::string> fields = RowFields(row);
        // The file name is left out of the replacement, since it must go on matching the file and
        // its key in tagsRead_.
        std::string names = fields[1] + Tab + fields[2] + Tab + fields[3];
        ReplaceText(names, *search, *replacement);
        // Split at single tabs, so that a name replaced away keeps its place.
        const std::size_t first = names.find(Tab);
        const std::size_t second = names.find(Tab, first + 1);
        // Other than two tabs means the replacement added or removed some, so the text is split by
        // the general rule. With two, replacing a blank by nothing in a blank artist, "Pop" and
        // "Staring" puts the tabs at 0 and 4: the artist is empty and "Pop" stays the album.
        if (first == std::string::npos || second == std::string::npos ||
            names.find(Tab, second + 1) != std::string::npos) {
            row = JoinRow(RowFields(fields[0] + Tab + names));
            continue;
        }
        row = JoinRow({fields[0], names.substr(0, first),
                       names.substr(first + 1, second - first - 1), names.substr(second + 1)});
    }
}

void TImportTracks::editRow(EditTrackDialogs& dialogs) {
    if (current_ < 0 || current_ >= static_cast<int>(rows_.size()))
        return;
    std::string& row = rows_[static_cast<std::size_t>(current_)];
    std::vector<std::string> fields = RowFields(row);
    // The dialog works on a copy, so a refused edit leaves the row as it was. JoinRow then turns
    // typed tabs into blanks.
    if (!dialogs.editTrack(fields[0], fields[1], fields[2], fields[3]))
        return;
    row = JoinRow(std::move(fields));
    selected_.insert(current_);
}

// A blank track name refuses the whole batch at the first such row, while a blank artist or album
// needs one confirmation for all rows. Result changes on success alone, so a refused add keeps its
// earlier value.
bool TImportTracks::add(UserDialogs& dialogs) {
    bool someUnfilled = false;
    for (const std::string& row : rows_) {
        const std::vector<std::string> fields = RowFields(row);
        if (Unfilled(fields[3])) {
            Tell(dialogs, "All tracks must have a track name !", MessageKind::Error);
            return false;
        }
        someUnfilled = someUnfilled || Unfilled(fields[1]) || Unfilled(fields[2]);
    }
    if (someUnfilled &&
        !Confirmed(dialogs, "Not all Artist, Album & Track Names are filled. Are you sure ?"))
        return false;
    Result = ImportAdd;
    return true;
}

} // namespace kavro
