#pragma once

#include <cstdio>
#include <cstdlib>

// A property that must hold for every input. A broken one aborts, which libFuzzer records as a
// crash with its input, and which fails the seed replay.
#define FUZZ_CHECK(condition)                                                                      \
    ((condition) ? void(0) : ::kavro::fuzz::Fail(#condition, __FILE__, __LINE__))

namespace kavro::fuzz {

[[noreturn]] inline void Fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
    std::abort();
}

} // namespace kavro::fuzz
