#pragma once

#include <cstddef>

namespace kavro {

// Has every block of the heap of 128 KiB or more taken from the system on its own and handed
// back as soon as it is freed. The allocator would otherwise raise that bound after the first
// such block is freed and carve the large passing buffers of loading, sorting and saving a
// catalogue from the heap, which each load and re-sort then leaves more fragmented and larger.
// Called once, before the program allocates much.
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

} // namespace kavro
