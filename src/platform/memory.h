#pragma once

#include <cstddef>

namespace kavro {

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
