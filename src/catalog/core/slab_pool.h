#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace kavro {

// Storage for the catalogue's many small allocations: each one exactly the size asked for, cut
// from one range of addresses set aside for the pool, so a catalogue of many thousand tracks
// costs its bytes and no allocator overhead, and a piece can be named by its 32-bit offset in
// the range. Freed pieces are reused for requests of the same size; when the last piece is freed
// (the catalogue was emptied) the memory goes back to the system. Under AddressSanitizer what is
// not handed out is poisoned, so a use of a freed piece is reported as a heap one would be.
//
// The pool belongs to the user interface thread; other threads may only add to it through a
// Filler each, while the user interface thread waits for them.
class SlabPool {
public:
    static constexpr std::size_t MaxSize = 257; // the longest name with its count and length
    static constexpr std::size_t Capacity = std::size_t(1) << 32;

    explicit SlabPool(std::size_t alignment) : alignment_(alignment) {}
    ~SlabPool();
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

    void* allocate(std::size_t size); // 1 to MaxSize bytes
    void release(void* piece, std::size_t size);

    // A piece's offset in the pool's range, never 0, and the piece at an offset.
    std::uint32_t offsetOf(const void* piece) const {
        return static_cast<std::uint32_t>(static_cast<const char*>(piece) - base_);
    }
    char* at(std::uint32_t offset) const { return base_ + offset; }

    std::size_t live() const { return live_; }

    // While it lives, allocations from the pool on the thread that made it are cut from chunks
    // of the range taken for that thread alone, so that a few threads can fill the pool at once.
    // What is left of its chunk goes on to the next filler.
    class Filler {
    public:
        explicit Filler(SlabPool& pool);
        ~Filler();
        Filler(const Filler&) = delete;
        Filler& operator=(const Filler&) = delete;

    private:
        friend class SlabPool;

        SlabPool& pool_;
        Filler* outer_; // the thread's filler of another pool, if any
        char* next_ = nullptr;
        std::size_t left_ = 0;
        std::size_t made_ = 0;
    };

private:
    void* cut(char*& next, std::size_t& left, std::size_t size);
    char* takeChunk();
    void discard();

    std::size_t alignment_;
    char* base_ = nullptr;   // the range, set aside on first use
    std::size_t taken_ = 0;  // bytes of the range handed out as chunks, from its start
    std::size_t usable_ = 0; // bytes of the range made usable
    std::mutex chunks_;      // guards the chunks while fillers work
    std::vector<std::pair<char*, std::size_t>> rests_; // of chunks fillers left
    char* next_ = nullptr;                             // the rest of the pool's own chunk
    std::size_t left_ = 0;
    std::size_t live_ = 0;
    // Freed pieces by size: pieces that can hold a pointer are chained through themselves.
    std::array<void*, MaxSize + 1> chains_{};
    std::array<std::vector<void*>, sizeof(void*)> small_{};
};

// The pool of the names.
inline SlabPool& TextPool() {
    static SlabPool pool(1);
    return pool;
}

} // namespace kavro
