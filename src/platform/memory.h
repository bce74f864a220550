#pragma once

#include <cstddef>

// 1 where AddressSanitizer watches the build (-DKAVRO_ASAN=ON, the fuzz targets), else 0.
#if defined(__SANITIZE_ADDRESS__)
#define KAVRO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVRO_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef KAVRO_ADDRESS_SANITIZER
#define KAVRO_ADDRESS_SANITIZER 0
#endif

#if KAVRO_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace kavro {

// Has every block of the heap of 128 KiB or more taken from the system on its own and handed
// back as soon as it is freed. The allocator would otherwise raise that bound after the first
// such block is freed and carve the large passing buffers of loading, sorting and saving a
// catalogue from the heap, which each load and re-sort then leaves more fragmented and larger.
// Also keeps the worker threads to two heaps between them. Called once, before the program
// allocates much.
void KeepLargeBlocksApart();

// Hands the heap's free memory back to the system, after a large piece of work has freed much
// of what it used; the allocator would otherwise keep it for later.
void ReleaseFreeMemory();

// A range of addresses set aside without memory behind it: its pages can be used once made
// usable, and cost memory only once written. Throws std::bad_alloc when the system refuses.
char* ReserveAddresses(std::size_t size);
void UseAddresses(char* start, std::size_t size); // start and size whole pages
// Gives the memory behind a used part back and sets it aside again.
void DiscardAddresses(char* start, std::size_t size);
void FreeAddresses(char* start, std::size_t size);

// A pool of the program's own poisons the memory it holds but has not handed out, and unpoisons
// a piece as it hands it out: under AddressSanitizer a use of poisoned memory is reported as a
// use of freed heap memory is. The sanitizer watches memory in 8-byte units, so a piece that
// shares a unit with a live one is watched only in part. Nothing happens in other builds.
inline void PoisonMemory([[maybe_unused]] const void* start, [[maybe_unused]] std::size_t size) {
#if KAVRO_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(start, size);
#endif
}
inline void UnpoisonMemory([[maybe_unused]] const void* start, [[maybe_unused]] std::size_t size) {
#if KAVRO_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(start, size);
#endif
}

} // namespace kavro
