#include "import/import_scan.h"

#include "catalog/core/app_state.h"
#include "catalog/core/catalogue_file.h"
#include "catalog/core/locator.h"
#include "catalog/core/ordering.h"
#include "catalog/core/song.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "commands/catalogue_tracks.h"
#include "import/catalogue_cd_id.h"
#include "import/import_dialogs.h"
#include "import/import_info.h"
#include "import/import_tracks.h"
#include "import/tag_names.h"
#include "output/track_size_time.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/native_path.h"
#include "player/mpeg_error.h"
#include "player/mpeg_player.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace kavro {
namespace {

constexpr std::size_t LeftOutNamed = 5;

// A catalogue line separates its fields with ";", its path parts with "\\" and ends at a line
// break; a row separates its fields with tabs.
bool StorableComponent(std::string_view name) {
    return name.find_first_of(";\\\t\r\n") == std::string_view::npos;
}

// Whether a track's path below the root survives the record (at most 255 characters) and the
// catalogue line (whose fields are read back trimmed).
bool StorablePath(std::string_view path) {
    return path.size() <= HeapText::MaxLength && TrimView(path).size() == path.size();
}

// A name field as the catalogue line parser would read it back.
std::string StoredName(std::string_view name) {
    const std::string_view trimmed = TrimView(name);
    return trimmed.empty() ? std::string(" ") : StorableName(trimmed);
}

bool IsMp3(std::string_view name) {
    return UpperText(ExtensionOf(name)) == "MP3";
}

// The locator tries the import root first for as long as the scan runs.
class ImportRootScope {
public:
    ImportRootScope(Settings& settings, const std::string& root) : root_(settings.importRoot) {
        root_ = root;
    }
    ~ImportRootScope() { root_.clear(); }
    ImportRootScope(const ImportRootScope&) = delete;
    ImportRootScope& operator=(const ImportRootScope&) = delete;

private:
    std::string& root_;
};

// A folder's MP3 files and its sub-folders, in name order without regard to letter case, as the
// file systems the catalogues come from list them, rather than in the order of the directory's
// blocks. Hidden entries are no part of the disc's music: folders, and files such as the "._"
// companions another system leaves beside each track.
FolderEntries ImportEntries(const std::string& folder) {
    FolderEntries entries = ListFolder(folder);
    const auto hidden = [](const std::string& name) { return name.front() == '.'; };
    std::erase_if(entries.files,
                  [&](const std::string& name) { return hidden(name) || !IsMp3(name); });
    std::erase_if(entries.folders, hidden);
    const auto byName = [](const std::string& a, const std::string& b) {
        const int order = CompareText(a, b);
        return order != 0 ? order < 0 : a < b;
    };
    std::sort(entries.files.begin(), entries.files.end(), byName);
    std::sort(entries.folders.begin(), entries.folders.end(), byName);
    return entries;
}

} // namespace

ImportScan::ImportScan(AppState& state, ImportDialogs& dialogs, TMPEGPlayer& player,
                       ImportMemory& memory, const TImportInfo& source)
    : state_(state), dialogs_(dialogs), player_(player), memory_(memory), cdid_(source.CDNum),
      root_(source.Root()), subDirs_(source.SubDirs) {}

void ImportScan::Run() {
    aborted_ = false;
    ImportRootScope rootFirst(state_.settings, root_);
    ScanImportFolder(NativePath(root_), "", true);
}

void ImportScan::ScanImportFolder(const std::string& folder, const std::string& relativePath,
                                  bool storable) {
    if (aborted_)
        return;
    // A folder reached again through a link is not offered twice, and a loop ends.
    const std::optional<FileIdentity> identity = IdentityOf(folder);
    if (!identity || !scanned_.insert(*identity).second)
        return;
    const FolderEntries entries = ImportEntries(folder);
    foundCount_ += static_cast<int>(entries.files.size());
    std::vector<std::string> files;
    for (const std::string& name : entries.files) {
        if (storable && StorableComponent(name) && StorablePath(relativePath + name))
            files.push_back(name);
        else
            leaveOut(relativePath + name);
    }
    if (!files.empty())
        ImportFolderBatch(folder, relativePath, files);
    if (!subDirs_)
        return;
    for (const std::string& name : entries.folders) {
        if (aborted_)
            return;
        ScanImportFolder((std::filesystem::path(folder) / name).string(),
                         relativePath + name + "\\", storable && StorableComponent(name));
    }
}

void ImportScan::ImportFolderBatch(const std::string& folder, const std::string& relativePath,
                                   const std::vector<std::string>& fileNames) {
    TImportTracks dialog(memory_, relativePath, fileNames,
                         [this, &folder](const std::vector<std::string>& names) {
                             std::vector<std::string> paths;
                             for (const std::string& name : names)
                                 paths.push_back((std::filesystem::path(folder) / name).string());
                             return ReadTagNames(paths, dialogs_);
                         });
    dialog.Caption = "Import from " + relativePath;
    dialogs_.importTracks(dialog);
    if (dialog.Result == ImportAdd)
        addTracks(folder, relativePath, dialog.rows());
    else if (dialog.Result == ImportStop)
        aborted_ = true;
}

// Every accepted row becomes a track at once; then they are measured in order, their files a
// little ahead on worker threads. Cancel in the progress window stops the import, leaving the
// tracks not yet measured with size 0 and play time 00:00. A CD the user gave up on is not asked
// for again in this import.
void ImportScan::addTracks(const std::string& folder, const std::string& relativePath,
                           const std::vector<std::string>& rows) {
    std::size_t next = 0;
    std::vector<std::string> listed; // each track's file as this scan listed it
    const std::string cdid = StoredCDID(cdid_);
    const TSong* previous = nullptr; // of the same folder, which the new track's path shares
    const std::vector<TSong*> songs = AddTracks(state_, [&](TSong& song) {
        if (next == rows.size())
            return false;
        const std::vector<std::string> fields = TImportTracks::RowFields(rows[next++]);
        song.CDID.assign(cdid);
        song.PlayTime.assign("00:00");
        song.Artist = HeapText(StoredName(fields[1]));
        song.Album = HeapText(StoredName(fields[2]));
        song.Track = HeapText(StoredName(fields[3]));
        song.FileName =
            PathText(relativePath + fields[0], previous ? &previous->FileName : nullptr);
        previous = &song;
        listed.push_back((std::filesystem::path(folder) / fields[0]).string());
        return true;
    });
    // The locator looks in the import root first, where this scan listed the file: its name
    // there is known as it exists, with no other spelling of the root to try.
    const auto find = [this, &songs, &listed](std::size_t i) -> std::optional<std::string> {
        const TSong& song = *songs[i];
        std::string name = song.FileName.str();
        if (FirstCandidate(state_.settings, name) && FilePresent(listed[i]))
            return listed[i];
        if (FindOnSourcePaths(state_.settings, name, song.Size))
            return name;
        return std::nullopt;
    };
    const auto total = static_cast<std::int64_t>(songs.size());
    ProgressScope progress(dialogs_, "Import from " + relativePath);
    TrackMeasuring measuring(state_, player_, songs, &givenUp_, find);
    std::int64_t done = 0;
    for (; done < total; ++done) {
        if (!progress.show(done, total, songs[static_cast<std::size_t>(done)]->FileName.str())) {
            aborted_ = true;
            unmeasuredCount_ += static_cast<int>(total - done);
            break;
        }
        if (!measuring.measure(static_cast<std::size_t>(done)))
            ++unmeasuredCount_;
    }
    undecodedCount_ += measuring.notDecoded();
    unmeasuredCount_ -= measuring.notDecoded();
    // The rows are drawn anew once, not as each track is measured.
    const int firstRow = state_.all.count() - static_cast<int>(total);
    state_.all.refresh(firstRow, firstRow + static_cast<int>(done) - 1);
    // The file measured last is let go, so that its disc can be taken out.
    // The tracks are added already, and a failed close leaves nothing open either.
    if (player_.Opened())
        static_cast<void>(player_.TryClose());
}

void ImportScan::leaveOut(std::string path) {
    if (firstLeftOut_.size() < LeftOutNamed)
        firstLeftOut_.push_back(std::move(path));
    ++leftOutCount_;
}

std::string UnmeasuredText(int count) {
    return NumberText(count) +
           (count == 1 ? " track was not measured (play time 00:00); F11 (Set Tracks Sizes & Play "
                         "Time) measures it when its CD is in a drive."
                       : " tracks were not measured (play time 00:00); F11 (Set Tracks Sizes & "
                         "Play Time) measures them when their CD is in a drive.");
}

std::string UndecodedText(int count) {
    return NumberText(count) +
           (count == 1 ? " file was found but could not be decoded (play time 00:00): it is empty, "
                         "damaged or not MPEG audio."
                       : " files were found but could not be decoded (play time 00:00): they are "
                         "empty, damaged or not MPEG audio.");
}

std::string ImportScan::LeftOutText() const {
    std::string text = NumberText(leftOutCount_) +
                       (leftOutCount_ == 1 ? " file was" : " files were") +
                       " not imported: the catalogue cannot store a path below the import "
                       "folder that holds a \";\", a \"\\\", a tab or a line break, begins or "
                       "ends with a blank, or is longer than 255 characters.";
    for (const std::string& name : firstLeftOut_)
        text += "\n" + name;
    if (leftOutCount_ > static_cast<int>(firstLeftOut_.size()))
        text += "\n...";
    return text;
}

void ImportNewTracks(AppState& state, ImportDialogs& dialogs, TMPEGPlayer& player,
                     ImportMemory& memory) {
    TImportInfo info;
    const Settings& settings = state.settings;
    for (int i = 1; i <= std::min(settings.SourcePathCount, Settings::MaxSourcePaths); ++i)
        info.SourceItems.push_back(settings.SourcePaths[static_cast<std::size_t>(i)]);
    if (!info.SourceItems.empty())
        info.Source = info.SourceItems.front();
    dialogs.importInfo(info);
    if (info.Result != TImportInfo::Start)
        return;
    const std::string root = info.Root();
    if (root.empty())
        return;

    const std::string upperRoot = UpperCase(root);
    const bool configured =
        std::any_of(info.SourceItems.begin(), info.SourceItems.end(),
                    [&](const std::string& path) { return UpperCase(path) == upperRoot; });
    if (!configured)
        Tell(state.dialogs,
             "The Selected path is not in the CD Path List.\rTracks will not be found for "
             "playing & copying, if path is not added!",
             MessageKind::Information);
    if (CatalogueHasCDID(state, info.CDNum) &&
        !Confirmed(state.dialogs, "CD ID Already Exists! Add to this CD ID ??"))
        return;

    ImportScan scan(state, dialogs, player, memory, info);
    scan.Run();
    if (scan.LeftOutCount() > 0)
        Tell(state.dialogs, scan.LeftOutText(), MessageKind::Information);
    std::string done = scan.Aborted()           ? "Import Aborted!"
                       : scan.FoundCount() == 0 ? "No MP3 file was found in " + root +
                                                      (info.SubDirs ? " or its sub-folders." : ".")
                                                : "Import Done.";
    if (const int unmeasured = scan.UnmeasuredCount(); unmeasured > 0)
        done += "\r" + UnmeasuredText(unmeasured);
    if (const int undecoded = scan.UndecodedCount(); undecoded > 0)
        done += "\r" + UndecodedText(undecoded);
    ShowCatalogueTotals(state);
    Tell(state.dialogs, done, MessageKind::Information);
    ResortCatalogue(state);
}

} // namespace kavro
