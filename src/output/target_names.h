#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kavro {

class TSong;

// The bare name a track's file is copied under: its own file name with the characters Windows
// forbids in names and "%" (which a batch file expands) made "_", so that the batch is safe to
// run and the copies go onto any medium; at most 64 characters, keeping the extension.
std::string CopyName(std::string_view fileName);

// The names a selection's files have in a folder of copies, used alike by the copies, their
// batch lines and the HD play list. Each file (same CD ID and path) has one name, its CopyName,
// except that a different file whose name an earlier row took already, letter case aside,
// gets " (2)", " (3)" ... before its extension. In a folder, a name that holds another file
// passes the file on to its next free " (n)" name: a copy never replaces anything.
class TargetNames {
public:
    explicit TargetNames(const std::vector<TSong*>& selection);

    // Each selection row's name.
    const std::vector<std::string>& rows() const { return rows_; }

    // Where row's file goes in folder (ending in a separator): from its name on, the first
    // name that holds nothing, or a regular file of size bytes (when size is not known, below
    // 0, any regular file), passing over the names of the selection's other files. Answers
    // whether the file is there already.
    bool place(int row, const std::string& folder, std::int64_t size);

    // Every file placed by the size the catalogue gives it.
    void placeAll(const std::string& folder);

private:
    struct File {
        std::string base;       // the CopyName
        std::int64_t size = -1; // the catalogue's, -1 when it does not know it
        int number = 1;         // of its " (n)"; 1 for none
        std::string name;
        int firstRow = 0;
    };
    void name(std::size_t file, int number);

    std::vector<File> files_;
    std::vector<std::size_t> fileOfRow_;
    std::vector<std::string> rows_;
    std::unordered_map<std::string, std::size_t> owners_; // folded name -> its file
};

} // namespace kavro
