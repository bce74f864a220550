#include "platform/memory.h"

#include <cstdlib> // defines __GLIBC__ where it is glibc
#include <new>

#include <sys/mman.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kavro {

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    // Setting the bound also stops the allocator from moving it.
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The workers allocate little from the heap (records and names come from pools of their
    // own), but each arena of its own would keep some free memory.
    ::mallopt(M_ARENA_MAX, 2);
#endif
}

void ReleaseFreeMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

char* ReserveAddresses(std::size_t size) {
    // No access and no claim on the system's memory until used.
    void* range =
        ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (range == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<char*>(range);
}

void UseAddresses(char* start, std::size_t size) {
    if (::mprotect(start, size, PROT_READ | PROT_WRITE) != 0)
        throw std::bad_alloc();
}

void DiscardAddresses(char* start, std::size_t size) {
    if (size == 0)
        return;
    // Replacing the pages by fresh ones set aside also drops their claim on memory; should
    // that be refused, they are at least given back.
    void* range = ::mmap(start, size, PROT_NONE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
    if (range == MAP_FAILED)
        ::madvise(start, size, MADV_DONTNEED);
}

void FreeAddresses(char* start, std::size_t size) {
    if (start)
        ::munmap(start, size);
}

} // namespace kavro
