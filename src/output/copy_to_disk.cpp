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

std::string Megabytes(std::int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1048576.0);
    return text;
}

// One file to copy.
struct CopyJob {
    const TSong* song;
    std::string name;   // in the folder
    std::int64_t bytes; // the catalogue's size until the file is found
};

} // namespace

std::string BatchText(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t n = 1; n <= names.size(); ++n) {
        text += "call conv \"";
        text += names[n - 1];
        text += "\" ";
        text += SongFileName(static_cast<int>(n));
        text += "\r\n";
    }
    return text;
}

std::vector<int> CopyOrder(const std::vector<TSong*>& selection) {
    std::vector<std::pair<std::string, int>> keys;
    keys.reserve(selection.size());
    for (std::size_t row = 0; row < selection.size(); ++row) {
        const TSong& song = *selection[row];
        std::string key = PadText(song.CDID.view(), CdidWidth);
        AppendNameKey(song, key);
        song.FileName.appendTo(key); // two files whose names agree are both copied
        keys.emplace_back(std::move(key), static_cast<int>(row));
    }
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

bool CopySelectionToFolder(AppState& state, ProgressDialogs& dialogs, std::string_view folder) {
    const std::vector<TSong*>& selection = state.sel.songs();
    const std::vector<std::string> names = TargetNames(selection);
    // Rows of one file share a name, so the first copy makes the others present.
    std::vector<CopyJob> jobs;
    std::unordered_set<std::string> planned;
    std::int64_t total = 0;
    for (const int row : CopyOrder(selection)) {
        const auto& name = names[static_cast<std::size_t>(row)];
        const TSong* song = selection[static_cast<std::size_t>(row)];
        if (planned.contains(name) || FilePresent(std::string(folder) + name))
            continue;
        planned.insert(name);
        jobs.push_back({song, name, std::max<std::int64_t>(song->Size, 0)});
        total += jobs.back().bytes;
    }

    ProgressScope progress(dialogs, "Copy to Disk");
    std::int64_t done = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        CopyJob& job = jobs[i];
        const auto show = [&](std::int64_t copied) {
            return progress.show(done + copied, total,
                                 "File " + std::to_string(i + 1) + " of " +
                                     std::to_string(jobs.size()) + ": " + job.name + "\n" +
                                     Megabytes(done + copied) + " of " + Megabytes(total) + " MB");
        };
        if (!show(0))
            return false;
        const std::string target = std::string(folder) + job.name;
        if (FilePresent(target))
            continue;
        std::string source = job.song->FileName.str();
        if (!LocateTrack(state.settings, state.dialogs, source, job.song->CDID.view()))
            return false;
        if (const std::int64_t bytes = FileSizeOf(source); bytes >= 0) {
            total += bytes - job.bytes;
            job.bytes = bytes;
        }
        if (!CopyFileContents(source, target, show))
            return false;
        done += job.bytes;
    }
    return true;
}

void CopytoDisk1Click(AppState& state, ProgressDialogs& dialogs) {
    FileDialogRequest request;
    request.title = "Select path & convert batch";
    request.filter = "MP3 conver bat (*.bat)";
    request.defaultExtension = "bat";
    request.initialFolder = state.settings.CopyPath;
    request.askOverwrite = true;
    const std::optional<std::string> name = state.dialogs.saveFileName(request);
    if (!name)
        return;
    if (!DiscLengthAccepted(state.dialogs, state.sel.songs()))
        return;
    const std::string folder = FolderWithSlash(*name);
    const std::vector<std::string> names = TargetNames(state.sel.songs());
    std::string error;
    // The batch is written before any copy, whatever becomes of them; its errors go untold.
    ReplaceFile(*name, BatchText(names), error);
    WriteAudioCdFiles(*name, state.sel.songs(), names);
    if (folder.empty())
        return;
    if (CopySelectionToFolder(state, dialogs, folder))
        Tell(state.dialogs, "Files copied to " + folder, MessageKind::Information);
    else
        Tell(state.dialogs, "Error copying files to " + folder + " !", MessageKind::Error);
}

} // namespace kavro
