#include "catalog/core/cd_text.h"

#include "catalog/core/text.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace kavro {
namespace {

// Every CD ID seen in this run; entries are never removed, as there are few of them.
struct CdTable {
    std::mutex adding;                            // IDs may be assigned on a few threads at once
    std::deque<std::string> texts{std::string()}; // stable addresses; entry 0 is empty
    std::unordered_map<std::string_view, std::uint32_t> ids;
};

CdTable& Table() {
    static CdTable table;
    return table;
}

// The ID this thread assigned last: tracks of one CD come one after another.
struct LastCd {
    std::uint32_t id = 0;
    std::string text;
};
thread_local LastCd Last;

} // namespace

void CdText::assign(std::string_view text) {
    text = CutAtCharacter(text, MaxLength);
    if (text.empty()) {
        id_ = 0;
        return;
    }
    if (Last.id != 0 && Last.text == text) {
        id_ = Last.id;
        return;
    }
    CdTable& table = Table();
    {
        const std::lock_guard lock(table.adding);
        auto found = table.ids.find(text);
        if (found != table.ids.end()) {
            id_ = found->second;
        } else {
            id_ = static_cast<std::uint32_t>(table.texts.size());
            table.texts.emplace_back(text);
            table.ids.emplace(table.texts.back(), id_);
        }
    }
    Last.id = id_;
    Last.text.assign(text);
}

std::string_view CdText::view() const {
    return Table().texts[id_];
}

} // namespace kavro
