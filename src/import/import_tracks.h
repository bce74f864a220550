#pragma once

#include "import/name_pattern.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kavro {

class EditTrackDialogs;
class UserDialogs;

// Results of the import tracks dialog.
enum ImportTracksResult : int { ImportAdd = 1, ImportStop = 2, ImportSkip = 5 };

// What the import dialogs remember from one folder to the next for the rest of the program run
// (never saved).
struct ImportMemory {
    std::string FormatText = "Artist-Album-Track";
    std::string PathFormatText;
    bool FillFromTags = false;
    // The formats' lists, the ones typed and translated with added at their ends.
    std::vector<std::string> FormatItems{
        "Artist-Album-Track", "Artist-Track", "Album-Track", "Track",
        "Artist_Album_Track", "Artist_Track", "Album_Track", "Track-Album-Track",
        "Track-Artist-Track"};
    std::vector<std::string> PathFormatItems{"Artist", "Album", "Artist-Album", "Artist_Album"};
};

// Reads the artist, album and title tags of files of the folder, in order, one entry for each
// file read: fewer when the user cancelled. Names a file's tags do not hold stay empty.
using TagReader = std::function<std::vector<PatternNames>(const std::vector<std::string>& files)>;

// The import tracks dialog without its window: one row per MP3 file of a folder, four fields
// joined by tabs (file name, artist, album, track), names derived from the file and folder
// names by the formats, edited by the user, then added, skipped or the import stopped.
class TImportTracks {
public:
    static constexpr char Tab = '\t';

    TImportTracks(ImportMemory& memory, std::string folderPath,
                  const std::vector<std::string>& fileNames, TagReader tags = {});

    // The controls' contents; the window shows them and writes the user's typing back.
    std::string Caption = "Import Tracks";
    const std::vector<std::string>& FormatItems() const { return memory_.FormatItems; }
    const std::vector<std::string>& PathFormatItems() const { return memory_.PathFormatItems; }
    std::string Format;
    std::string PathFormat;
    std::string ForceArtist;
    std::string ForceAlbum;
    static const std::vector<std::string>& HelpLines(); // the help beside the formats
    int Result = ImportStop;

    const std::string& folderPath() const { return folderPath_; }
    const std::vector<std::string>& rows() const { return rows_; }
    static std::vector<std::string> RowFields(std::string_view row); // always four
    static std::string JoinRow(std::vector<std::string> fields);

    // The list's selected rows and current row (-1 for none).
    const std::set<int>& selected() const { return selected_; }
    void setSelected(std::set<int> rows) { selected_ = std::move(rows); }
    int currentRow() const { return current_; }
    void setCurrentRow(int row) { current_ = row; }

    bool FillFromTags() const { return memory_.FillFromTags; }
    // Ticking or clearing the tags box translates all rows with it.
    void setFillFromTags(bool fill);

    // The first activation, when the dialog opens: the remembered formats, then all rows
    // translated. Later activations (after its own message or input windows) change nothing.
    void activate();
    void translateAll();      // "Trans. All"
    void translateSelected(); // "Trans. Selected"
    void replaceText(UserDialogs& dialogs);
    void editRow(EditTrackDialogs& dialogs);
    // "Add": answers whether the dialog closes (with the result Add).
    bool add(UserDialogs& dialogs);
    void skip() { Result = ImportSkip; }
    void stop() { Result = ImportStop; }

private:
    void translate(bool selectedOnly);
    PatternNames translateRow(const std::string& fileName, const PatternNames& pathNames,
                              const std::string& namePattern) const;
    void fillFromTags(const std::vector<std::size_t>& rows, std::vector<PatternNames>& names);

    ImportMemory& memory_;
    std::string folderPath_;
    TagReader tags_;
    std::map<std::string, PatternNames> tagsRead_; // by file name
    std::vector<std::string> rows_;
    std::set<int> selected_;
    int current_ = -1;
    bool activated_ = false;
};

} // namespace kavro
