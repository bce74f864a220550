#include "output/target_names.h"

#include "catalog/core/song.h"
#include "catalog/core/text.h"

#include <map>
#include <set>

namespace kavro {
namespace {

std::string Numbered(const std::string& name, int n) {
    std::size_t dot = 0;
    const std::size_t stem = FindExtension(name, dot) ? dot - 1 : name.size();
    return name.substr(0, stem) + " (" + std::to_string(n) + ")" + name.substr(stem);
}

} // namespace

std::vector<std::string> TargetNames(const std::vector<TSong*>& selection) {
    std::map<std::string, std::string> nameOfFile; // folded CD ID and path -> name given
    std::set<std::string> taken;                   // folded names given
    std::vector<std::string> names;
    names.reserve(selection.size());
    for (const TSong* song : selection) {
        std::string file = LowerCase(song->CDID.view());
        file += '\0';
        const std::string path = song->FileName.str();
        file += LowerCase(path);
        auto [known, added] = nameOfFile.try_emplace(std::move(file));
        if (added) {
            const std::string bare = NameOfPath(path);
            std::string name = bare;
            for (int n = 2; !taken.insert(LowerCase(name)).second; ++n)
                name = Numbered(bare, n);
            known->second = std::move(name);
        }
        names.push_back(known->second);
    }
    return names;
}

} // namespace kavro
