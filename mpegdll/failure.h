// Internal error signalling: thrown inside the library, turned into a LastError code at the
// entry points.
#pragma once

#include "mpegdll.h"

namespace kavro::mpegdll {

struct Failure {
    mpegdll_error code;
};

[[noreturn]] inline void fail(mpegdll_error code) {
    throw Failure{code};
}

} // namespace kavro::mpegdll
