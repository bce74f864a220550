/*
 * Works out the file name each selected row has in a folder of copies. The constructor folds rows
 * of the same CD ID and path into one file and gives each file a name no other file of the
 * selection holds; place then compares that name with what the folder contains and moves on to a
 * later number where needed. Names change only through name(), which keeps files_, rows_ and the
 * lower-case index owners_ in step.
 */
#include "output/target_names.h"

#include "catalog/core/song.h"
#include "catalog/core/text.h"
#include "platform/files.h"

#include <map>

namespace kavro {
namespace {

constexpr std::size_t MaxName = 64;
// Beyond this many names taken, the folder is not one to copy into (it cannot be read, say),
// and the copy will say why.
constexpr int MaxNumber = 1000;

bool Forbidden(char c) {
    return static_cast<unsigned char>(c) < 32 ||
           std::string_view("<>:\"/\\|?*%").find(c) != std::string_view::npos;
}

// base with " (number)" before its extension, cut to MaxName before the two.
std::string Numbered(const std::string& base, int number) {
    // Number 1 adds nothing. For "a.mp3" and 2 the result is "a (2).mp3"; with four bytes each for
    // suffix and extension, a long stem is cut to at most 56 of the 64.
    const std::string suffix = number > 1 ? " (" + std::to_string(number) + ")" : "";
    std::size_t dot = 0;
    const std::size_t stemEnd = FindExtension(base, dot) ? dot - 1 : base.size();
    const std::string_view stem(base.data(), stemEnd);
    const std::string_view extension = std::string_view(base).substr(stemEnd);
    if (suffix.size() + extension.size() > MaxName)
        return std::string(
            CutAtCharacter(std::string(stem) + suffix + std::string(extension), MaxName));
    std::string name(CutAtCharacter(stem, MaxName - suffix.size() - extension.size()));
    return name + suffix + std::string(extension);
}

} // namespace

std::string CopyName(std::string_view fileName) {
    const std::size_t separator = LastSeparator(fileName);
    std::string name(separator == std::string_view::npos ? fileName
                                                         : fileName.substr(separator + 1));
    for (char& c : name)
        if (Forbidden(c))
            c = '_';
    return Numbered(name, 1);
}

TargetNames::TargetNames(const std::vector<TSong*>& selection) {
    std::map<std::string, std::size_t> fileOf; // folded CD ID and path -> its file
    for (const TSong* song : selection) {
        const std::string path = song->FileName.str();
        std::string key = LowerCase(song->CDID.view());
        // The zero byte keeps the two parts apart: without it, ID "a" with path "bc" and ID "ab"
        // with path "c" would give the same key.
        key += '\0';
        key += LowerCase(path);
        const auto [known, added] = fileOf.try_emplace(std::move(key), files_.size());
        fileOfRow_.push_back(known->second);
        if (!added) {
            rows_.push_back(files_[known->second].name);
            continue;
        }
        rows_.emplace_back();
        File file;
        file.base = CopyName(path);
        file.size = song->Size > 0 ? song->Size : -1;
        file.firstRow = static_cast<int>(rows_.size()) - 1;
        files_.push_back(std::move(file));
        int number = 1;
        while (owners_.contains(LowerCase(Numbered(files_.back().base, number))))
            ++number;
        name(files_.size() - 1, number);
    }
}

void TargetNames::name(std::size_t file, int number) {
    File& named = files_[file];
    // The old name is given up first, so a file placed later may take it.
    if (!named.name.empty())
        owners_.erase(LowerCase(named.name));
    named.number = number;
    named.name = Numbered(named.base, number);
    owners_[LowerCase(named.name)] = file;
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (fileOfRow_[row] == file)
            rows_[row] = named.name;
}

bool TargetNames::place(int row, const std::string& folder, std::int64_t size) {
    const std::size_t file = fileOfRow_[static_cast<std::size_t>(row)];
    // The search starts at the file's present number and never goes back to a lower one. If no
    // number below MaxNumber fits, the name stays as it was and the answer is false.
    for (int number = files_[file].number; number < MaxNumber; ++number) {
        const std::string candidate = Numbered(files_[file].base, number);
        const auto owner = owners_.find(LowerCase(candidate));
        if (owner != owners_.end() && owner->second != file)
            continue;
        const TargetFile there = InspectTarget(folder + candidate);
        const bool present = there.kind == TargetFile::File && (size < 0 || there.size == size);
        if (there.kind == TargetFile::None || present) {
            if (number != files_[file].number)
                name(file, number);
            return present;
        }
    }
    return false;
}

void TargetNames::placeAll(const std::string& folder) {
    // Files are placed in the order of their first rows, so an earlier file has the first choice
    // of a free name.
    for (std::size_t file = 0; file < files_.size(); ++file)
        place(files_[file].firstRow, folder, files_[file].size);
}

} // namespace kavro
