#include "thread_priority.h"

#include <algorithm>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace kavro::mpegdll {

void apply_thread_priority(int32_t level) {
#if defined(__linux__)
    // On Linux a nice value set for a thread id applies to that thread only.
    const int nice = level <= -15 ? 19 : level >= 15 ? -20 : std::clamp(-5 * level, -20, 19);
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
#else
    (void)level;
#endif
}

} // namespace kavro::mpegdll
