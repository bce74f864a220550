#include "output.h"

#include "failure.h"

#include <out123.h>

namespace kavro::mpegdll {

namespace {

// Sound servers and the kernel's devices only: the other modules of libout123's default list
// (JACK, PortAudio, OpenAL, NAS) print to the terminal or hang when there is no server, and
// its dummy module would take a missing device for a working one.
constexpr const char* sound_modules = "pulse,alsa,oss";
constexpr const char* file_module = "raw";

} // namespace

Output::Output() : handle_(out123_new()) {
    if (!handle_)
        fail(MPEGDLL_ERR_INTERNAL);
    out123_param_int(handle_, OUT123_FLAGS, OUT123_QUIET);
}

Output::~Output() {
    out123_del(handle_);
}

void Output::open(int device, const std::string& file, long rate, int channels) {
    close();
    const bool to_file = device == MPEGDLL_DEVICE_PCMFILE;
    // The raw module writes to standard output when it gets no name.
    if (to_file && file.empty())
        fail(MPEGDLL_ERR_OUTPUT);
    if (out123_open(handle_, to_file ? file_module : sound_modules,
                    to_file ? file.c_str() : nullptr) != OUT123_OK)
        fail(MPEGDLL_ERR_OUTPUT);
    if (out123_start(handle_, rate, channels, MPG123_ENC_SIGNED_16) != OUT123_OK) {
        out123_close(handle_);
        fail(MPEGDLL_ERR_OUTPUT);
    }
}

bool Output::play(const void* bytes, size_t count) {
    return out123_play(handle_, const_cast<void*>(bytes), count) == count;
}

void Output::finish() {
    out123_drain(handle_);
    close();
}

void Output::close() {
    out123_close(handle_);
}

} // namespace kavro::mpegdll
