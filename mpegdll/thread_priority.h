// Windows thread priority levels applied to the calling thread as well as the system allows.
#pragma once

#include <cstdint>

namespace kavro::mpegdll {

// -15 (idle) .. 15 (time critical); levels the process may not raise to are ignored.
void apply_thread_priority(int32_t level);

} // namespace kavro::mpegdll
