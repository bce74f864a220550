// Where decoded samples go: the system's default sound output or a raw PCM file (libout123).
#pragma once

#include <cstddef>
#include <string>

struct out123_struct;

namespace kavro::mpegdll {

class Output {
public:
    // Fails with the internal error when libout123 cannot be set up.
    Output();
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Device 2 writes into file, any other the default sound output. Fails with the output error.
    void open(int device, const std::string& file, long rate, int channels);
    // False when the device took less than everything.
    bool play(const void* bytes, size_t count);
    // Lets the device play out what it holds, then releases it.
    void finish();
    void close();

private:
    out123_struct* handle_ = nullptr;
};

} // namespace kavro::mpegdll
