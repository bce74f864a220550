/*
 * Copies the files of the selected songs into a folder and writes the conversion files that refer
 * to the copies by name. CopySelectionToDisk leads: it asks for the batch's name, has the disc
 * length accepted, lets TargetNames settle the names, writes the batches and then copies.
 * TargetNames is shared by these steps, with its rows numbered as in the selection, and its names
 * may still change during the copying. The batches keep the order of the selection, while the
 * copying follows CopyOrder.
 */
#include "output/copy_to_disk.h"

#include "catalog/core/app_state.h"
#include "catalog/core/locator.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "output/audio_cd.h"
#include "output/shell_batch.h"
#include "output/target_names.h"
#include "platform/file_copy.h"
#include "platform/files.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace kavro {
namespace {

constexpr std::size_t CdidWidth = 20;

// Counts 1048576 bytes to the megabyte, with one decimal: 1572864 gives 1.5.
std::string Megabytes(std::int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1048576.0);
    return text;
}

// One file to copy.
struct CopyJob {
    int row; // the first in the copy order of the file's rows
    const TSong* song;
    std::int64_t bytes; // the catalogue's size until the file is found
};

// The conversion batch and, beside it, the files that make the audio CD on this platform.
void WriteConversionFiles(const std::string& batchName, const std::vector<TSong*>& selection,
                          const std::vector<std::string>& names) {
    std::string error;
    ReplaceFile(batchName, BatchText(names), error);
    WriteAudioCdFiles(batchName, selection, names);
}

} // namespace

std::string BatchText(const std::vector<std::string>& names) {
    std::string text;
    // Counts from 1 because the number goes into SongFileName, so the first row becomes song 1.
    // The lines end in CR LF, as batch files have them.
    for (std::size_t n = 1; n <= names.size(); ++n) {
        text += "call conv \"";
        text += names[n - 1];
        text += "\" ";
        text += SongFileName(static_cast<int>(n));
        text += "\r\n";
    }
    return text;
}

// Gives row numbers of the selection, sorted by CDID, then name key, then file name, with one row
// for each distinct key.
std::vector<int> CopyOrder(const std::vector<TSong*>& selection) {
    std::vector<std::pair<std::string, int>> keys;
    keys.reserve(selection.size());
    for (std::size_t row = 0; row < selection.size(); ++row) {
        const TSong& song = *selection[row];
        // The fixed width keeps the CDID apart from what follows; without it, AB followed by C and
        // A followed by BC would make the same key.
        std::string key = PadText(song.CDID.view(), CdidWidth);
        AppendNameKey(song, key);
        song.FileName.appendTo(key); // two files whose names agree are both copied
        keys.emplace_back(std::move(key), static_cast<int>(row));
    }
    // Stable, so rows with equal keys stay in selection order and the last of them is the one kept
    // below: if rows 2 and 5 share a key, 5 remains. Both places compare with CompareText, so
    // equal keys are sure to be neighbours.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return CompareText(a.first, b.first) < 0;
    });
    std::vector<int> rows;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const bool lastOfItsKey =
            i + 1 == keys.size() || CompareText(keys[i].first, keys[i + 1].first) != 0;
        if (lastOfItsKey)
            rows.push_back(keys[i].second);
    }
    return rows;
}

// False with an empty error means that the user cancelled or a track was not located; a failed
// copy puts its name and reason there. names must be made from the same selection, as one row
// number indexes both, and folder must end in a slash, since names are appended to it directly.
bool CopySelectionToFolder(AppState& state, ProgressDialogs& dialogs, const std::string& folder,
                           TargetNames& names, std::string& error) {
    error.clear();
    const std::vector<TSong*>& selection = state.sel.songs();
    // Rows of one file share a name, so one job copies it for them all.
    std::vector<CopyJob> jobs;
    std::unordered_set<std::string> planned;
    std::int64_t total = 0;
    for (const int row : CopyOrder(selection)) {
        const TSong* song = selection[static_cast<std::size_t>(row)];
        // A name already planned gets no second job. A file that is already in place is skipped
        // here only if the catalogue has its size; otherwise that is decided once the source is
        // found.
        if (!planned.insert(names.rows()[static_cast<std::size_t>(row)]).second ||
            (song->Size > 0 && names.place(row, folder, song->Size)))
            continue;
        jobs.push_back({row, song, std::max<std::int64_t>(song->Size, 0)});
        total += jobs.back().bytes;
    }

    ProgressScope progress(dialogs, "Copy to Disk");
    std::int64_t done = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        CopyJob& job = jobs[i];
        const std::string& name = names.rows()[static_cast<std::size_t>(job.row)];
        bool cancelled = false;
        // Serves as the copier's callback too. done covers the finished files and copied the
        // current one, and cancelled remembers the user's choice so that a copy stopped by it is
        // not reported as an error.
        const auto show = [&](std::int64_t copied) {
            cancelled = !progress.show(
                done + copied, total,
                "File " + std::to_string(i + 1) + " of " + std::to_string(jobs.size()) + ": " +
                    name + "\n" + Megabytes(done + copied) + " of " + Megabytes(total) + " MB");
            return !cancelled;
        };
        // Asked before the track is located, so cancelling also works between files and when one
        // file after another is skipped.
        if (!show(0))
            return false;
        std::string source;
        if (!LocateTrack(state.settings, state.dialogs, *job.song, source))
            return false;
        // Present is the file of the source's own size; any other file keeps its name.
        const std::int64_t bytes = FileSizeOf(source);
        // A negative size means that none could be read; the catalogue's figure then stands, and
        // the copy itself brings out any error.
        if (bytes >= 0) {
            // Puts the real size in place of the catalogue's: 5000000 planned and 5200000 found
            // adds 200000. If the file turns out to be present, all 5200000 come off again,
            // because done will not grow by them.
            total += bytes - job.bytes;
            job.bytes = bytes;
            if (names.place(job.row, folder, bytes)) {
                total -= bytes;
                continue;
            }
        }
        std::string reason;
        if (!CopyFileContents(source, folder + name, reason, show)) {
            if (!cancelled)
                error = name + ": " + reason;
            return false;
        }
        done += job.bytes;
    }
    return true;
}

void CopySelectionToDisk(AppState& state, ProgressDialogs& dialogs) {
    FileDialogRequest request;
    request.title = "Select path & convert batch";
    request.filter = "MP3 conver bat (*.bat)";
    request.defaultExtension = "bat";
    request.initialFolder = state.settings.CopyPath;
    request.askOverwrite = true;
    const std::optional<std::string> name = state.dialogs.saveFileName(request);
    if (!name)
        return;
    // Asked before the batches and copies are written, so a refusal leaves none of them behind.
    if (!DiscLengthAccepted(state.dialogs, state.sel.songs()))
        return;
    const std::string folder = NativeFolderWithSlash(*name);
    TargetNames names(state.sel.songs());
    // Has to come before the batches, which quote the names settled here.
    names.placeAll(folder);
    // The batches are written before any copy, whatever becomes of them; their errors go untold.
    WriteConversionFiles(*name, state.sel.songs(), names.rows());
    // Without a folder in the chosen name there is nowhere to copy to, and the batches are all
    // that is made.
    if (folder.empty())
        return;
    // A copy, to be compared with the names after copying; the batches are written a second time
    // only if one has changed.
    const std::vector<std::string> planned = names.rows();
    std::string error;
    const bool copied = CopySelectionToFolder(state, dialogs, folder, names, error);
    // A file met under its name only while copying took another: the batches name that.
    if (names.rows() != planned)
        WriteConversionFiles(*name, state.sel.songs(), names.rows());
    if (copied)
        Tell(state.dialogs, "Files copied to " + folder, MessageKind::Information);
    else
        Tell(state.dialogs,
             "Error copying files to " + folder + " !" + (error.empty() ? "" : "\n" + error),
             MessageKind::Error);
}

} // namespace kavro
