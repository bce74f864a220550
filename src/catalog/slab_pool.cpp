/*
 * Cuts pieces from large blocks without storing a size beside them, so release must get the same
 * size as allocate did. Freed pieces are kept by size and used before new space is cut; live_
 * counts those handed out, and at zero all blocks are freed together.
 */
#include "catalog/slab_pool.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace kavro {
namespace {

constexpr std::size_t BlockSize = 256 * 1024;

} // namespace

void* SlabPool::allocate(std::size_t size) {
    if (size == 0 || size > MaxSize)
        throw std::bad_alloc();
    void* piece = nullptr;
    if (size < sizeof(void*)) {
        if (!small_[size].empty()) {
            piece = small_[size].back();
            small_[size].pop_back();
        }
    } else if (chains_[size]) {
        piece = chains_[size];
        // The freed piece's first bytes hold the link to the next one. They are copied because a
        // piece of TextPool need not be aligned for a pointer.
        std::memcpy(&chains_[size], piece, sizeof(void*));
    }
    if (!piece) {
        // With alignment 8 and next_ at address 1005, skip is 5 and pad 3, giving 1008.
        const std::size_t skip = reinterpret_cast<std::uintptr_t>(next_) % alignment_;
        const std::size_t pad = skip ? alignment_ - skip : 0;
        if (!next_ || left_ < pad + size) {
            char* block = static_cast<char*>(std::malloc(BlockSize));
            if (!block)
                throw std::bad_alloc();
            blocks_.push_back(block);
            next_ = block;
            left_ = BlockSize;
        } else {
            next_ += pad;
            left_ -= pad;
        }
        piece = next_;
        next_ += size;
        left_ -= size;
    }
    ++live_;
    return piece;
}

void SlabPool::release(void* piece, std::size_t size) {
    if (!piece)
        return;
    if (size < sizeof(void*)) {
        small_[size].push_back(piece);
    } else {
        std::memcpy(piece, &chains_[size], sizeof(void*));
        chains_[size] = piece;
    }
    if (--live_ == 0)
        releaseBlocks();
}

void SlabPool::releaseBlocks() {
    for (char* block : blocks_)
        std::free(block);
    blocks_.clear();
    next_ = nullptr;
    left_ = 0;
    chains_.fill(nullptr);
    for (auto& pieces : small_)
        pieces = {};
}

SlabPool& TextPool() {
    static SlabPool pool(1);
    return pool;
}

SlabPool& RecordPool() {
    static SlabPool pool(alignof(void*));
    return pool;
}

} // namespace kavro
