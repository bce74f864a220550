/*
 * Hands out pieces cut from 64 KB chunks of one reserved address range. allocate serves a thread's
 * filler first, then reuses a freed piece of the same size, and only then cuts a new one. release
 * keeps pieces for reuse until the last live one is freed, when discard resets the pool but keeps
 * the range reserved.
 */
#include "catalog/core/slab_pool.h"

#include "platform/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <tuple>

namespace kavro {
namespace {

constexpr std::size_t ChunkSize = 64 * 1024;
constexpr std::size_t UseStep = 16 * 1024 * 1024; // made usable at a time
// Offset 0 names no piece.
constexpr std::size_t FirstOffset = 64;

// The fillers of the current thread, innermost first.
thread_local SlabPool::Filler* Fillers = nullptr;

} // namespace

SlabPool::~SlabPool() {
    UnpoisonMemory(base_, usable_); // the addresses go back to the system unwatched
    FreeAddresses(base_, Capacity);
}

void* SlabPool::allocate(std::size_t size) {
    if (size == 0 || size > MaxSize)
        throw std::bad_alloc();
    for (Filler* filler = Fillers; filler; filler = filler->outer_)
        if (&filler->pool_ == this) {
            void* piece = cut(filler->next_, filler->left_, size);
            // Counted in the filler, as live_ is not guarded here; the filler's destructor adds
            // the count under the lock.
            ++filler->made_;
            return piece;
        }
    void* piece = nullptr;
    // A piece smaller than a pointer cannot hold the link to the next free one, so such pieces are
    // listed in a vector per size.
    if (size < sizeof(void*)) {
        if (!small_[size].empty()) {
            piece = small_[size].back();
            small_[size].pop_back();
            UnpoisonMemory(piece, size);
        }
    } else if (chains_[size]) {
        piece = chains_[size];
        UnpoisonMemory(piece, size);
        std::memcpy(&chains_[size], piece, sizeof(void*));
    }
    if (!piece)
        piece = cut(next_, left_, size);
    ++live_;
    return piece;
}

void SlabPool::release(void* piece, std::size_t size) {
    if (!piece)
        return;
    if (size < sizeof(void*)) {
        small_[size].push_back(piece);
    } else {
        // The link must be written before the piece is poisoned. It is copied bytewise because a
        // piece need not be aligned for a pointer.
        std::memcpy(piece, &chains_[size], sizeof(void*));
        chains_[size] = piece;
    }
    PoisonMemory(piece, size);
    if (--live_ == 0)
        discard();
}

void* SlabPool::cut(char*& next, std::size_t& left, std::size_t size) {
    // With alignment 8 and an address 4 past a multiple of 8, skip is 4 and pad is 4. If pad and
    // size do not fit, the rest of the chunk is given up.
    const std::size_t skip = reinterpret_cast<std::uintptr_t>(next) % alignment_;
    const std::size_t pad = skip ? alignment_ - skip : 0;
    if (!next || left < pad + size) {
        next = takeChunk();
        left = ChunkSize;
    } else {
        next += pad;
        left -= pad;
    }
    void* piece = next;
    next += size;
    left -= size;
    UnpoisonMemory(piece, size);
    return piece;
}

char* SlabPool::takeChunk() {
    const std::lock_guard lock(chunks_);
    if (!base_) {
        base_ = ReserveAddresses(Capacity);
        taken_ = FirstOffset;
    }
    if (taken_ + ChunkSize > Capacity)
        throw std::bad_alloc();
    // One step is enough, as a chunk is smaller than a step. The first 16 MB hold 255 chunks after
    // the 64 bytes left free at the start; the 256th needs the next step.
    if (taken_ + ChunkSize > usable_) {
        const std::size_t step = std::min(UseStep, Capacity - usable_);
        UseAddresses(base_ + usable_, step);
        usable_ += step;
    }
    char* chunk = base_ + taken_;
    taken_ += ChunkSize;
    PoisonMemory(chunk, ChunkSize); // pieces are unpoisoned as they are cut
    return chunk;
}

void SlabPool::discard() {
    UnpoisonMemory(base_, usable_);
    DiscardAddresses(base_, usable_);
    taken_ = FirstOffset;
    usable_ = 0;
    next_ = nullptr;
    left_ = 0;
    // Rests, chains and lists all point into the discarded memory, so none may survive.
    rests_.clear();
    chains_.fill(nullptr);
    for (auto& pieces : small_)
        pieces = {};
}

SlabPool::Filler::Filler(SlabPool& pool) : pool_(pool), outer_(Fillers) {
    {
        const std::lock_guard lock(pool_.chunks_);
        if (!pool_.rests_.empty()) {
            std::tie(next_, left_) = pool_.rests_.back();
            pool_.rests_.pop_back();
        }
    }
    Fillers = this;
}

SlabPool::Filler::~Filler() {
    // Restores the outer filler, so fillers must end on their own thread in the reverse order of
    // their making.
    Fillers = outer_;
    const std::lock_guard lock(pool_.chunks_);
    pool_.live_ += made_;
    if (left_ == 0)
        return;
    try {
        pool_.rests_.emplace_back(next_, left_);
    } catch (const std::bad_alloc&) {
        // Only the rest of the chunk is lost.
    }
}

} // namespace kavro
