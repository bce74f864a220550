#pragma once

namespace kavro {

// Hands the heap's free memory back to the system, after a large piece of work has freed much
// of what it used; the allocator would otherwise keep it for later.
void ReleaseFreeMemory();

} // namespace kavro
