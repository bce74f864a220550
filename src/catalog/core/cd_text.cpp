#include "catalog/core/cd_text.h"

#include "catalog/core/text.h"

#include <array>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace kavro {
namespace {

// Every CD ID seen in this run; entries are never removed, as there are few of them. They stand
// in blocks that never move once made, so that threads reading IDs (the filter's and the key
// index's work in the background) need no lock while another thread adds new ones.
class CdTable {
public:
    std::mutex adding; // IDs may be assigned on a few threads at once
    std::unordered_map<std::string_view, std::uint32_t> ids;

    const std::string& at(std::uint32_t id) const {
        return blocks_[id / BlockSize][id % BlockSize];
    }
    // Under the lock.
    std::uint32_t add(std::string_view text) {
        const std::uint32_t id = count_;
        if (id / BlockSize >= blocks_.size())
            throw std::length_error("too many CD IDs");
        auto& block = blocks_[id / BlockSize];
        if (!block)
            block = std::make_unique<std::string[]>(BlockSize);
        block[id % BlockSize].assign(text);
        ++count_;
        return id;
    }

private:
    static constexpr std::uint32_t BlockSize = 1024;

    std::array<std::unique_ptr<std::string[]>, 1 << 16> blocks_{
        std::make_unique<std::string[]>(BlockSize)}; // entry 0 is empty
    std::uint32_t count_ = 1;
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
            id_ = table.add(text);
            table.ids.emplace(table.at(id_), id_);
        }
    }
    Last.id = id_;
    Last.text.assign(text);
}

std::string_view CdText::view() const {
    return Table().at(id_);
}

} // namespace kavro
