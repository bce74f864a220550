#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace kavro {

// Storage for the catalogue's many small allocations: each one exactly the size asked for,
// carved from large blocks, so a catalogue of many thousand tracks costs its bytes and no
// allocator overhead. Freed pieces are reused for requests of the same size; when the last
// piece is freed (the catalogue was emptied) the blocks go back to the system. For the user
// interface thread only.
class SlabPool {
public:
    static constexpr std::size_t MaxSize = 257; // the longest name with its count and length

    explicit SlabPool(std::size_t alignment) : alignment_(alignment) {}
    ~SlabPool() { releaseBlocks(); }
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

    void* allocate(std::size_t size); // 1 to MaxSize bytes
    void release(void* piece, std::size_t size);

    std::size_t live() const { return live_; }

private:
    void releaseBlocks();

    std::size_t alignment_;
    std::vector<char*> blocks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t live_ = 0;
    // Freed pieces by size: pieces that can hold a pointer are chained through themselves.
    std::array<void*, MaxSize + 1> chains_{};
    std::array<std::vector<void*>, sizeof(void*)> small_{};
};

// The pools of the names and of the track records.
SlabPool& TextPool();
SlabPool& RecordPool();

} // namespace kavro
