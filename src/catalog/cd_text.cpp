#include "catalog/cd_text.h"

#include <deque>
#include <unordered_map>

namespace kavro {
namespace {

// Every CD ID seen in this run; entries are never removed, as there are few of them.
struct CdTable {
    std::deque<std::string> texts{std::string()}; // stable addresses; entry 0 is empty
    std::unordered_map<std::string_view, std::uint32_t> ids;
    std::uint32_t last = 0; // tracks of one CD come one after another
};

CdTable& Table() {
    static CdTable table;
    return table;
}

} // namespace

void CdText::assign(std::string_view text) {
    text = text.substr(0, MaxLength);
    if (text.empty()) {
        id_ = 0;
        return;
    }
    CdTable& table = Table();
    if (table.texts[table.last] == text) {
        id_ = table.last;
        return;
    }
    auto found = table.ids.find(text);
    if (found != table.ids.end()) {
        id_ = table.last = found->second;
        return;
    }
    id_ = table.last = static_cast<std::uint32_t>(table.texts.size());
    table.texts.emplace_back(text);
    table.ids.emplace(table.texts.back(), id_);
}

std::string_view CdText::view() const {
    return Table().texts[id_];
}

} // namespace kavro
