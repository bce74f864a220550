#include "test_audio.h"

#include <mpg123.h>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <numbers>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kavro::test {

std::optional<Pcm> full_decode(const std::string& file) {
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    std::optional<Pcm> pcm;
    int encoding = 0;
    Pcm decoded;
    if (mpg123_open(handle, file.c_str()) == MPG123_OK &&
        mpg123_getformat(handle, &decoded.rate, &decoded.channels, &encoding) == MPG123_OK) {
        // A later part of another rate or channel count comes out in the first one's.
        mpg123_format_none(handle);
        mpg123_format(handle, decoded.rate, decoded.channels == 1 ? MPG123_MONO : MPG123_STEREO,
                      MPG123_ENC_SIGNED_16);
        unsigned char buffer[65536];
        for (;;) {
            size_t done = 0;
            const int result = mpg123_read(handle, buffer, sizeof buffer, &done);
            decoded.bytes.append(reinterpret_cast<const char*>(buffer), done);
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
                break;
        }
        pcm = std::move(decoded);
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    return pcm;
}

const std::vector<Mp3Kind>& mp3_kinds() {
    static const std::vector<Mp3Kind> kinds = {
        {"cbr128", {"-b", "128"}},
        {"cbr128-noxing", {"-b", "128", "-t"}},
        {"vbr", {"-V", "4"}},
        {"vbr-noxing", {"-V", "4", "-t"}},
        {"abr96", {"--abr", "96", "--resample", "44.1"}},
        {"mono", {"-b", "64"}, 44100, 1},
        {"22k", {"--resample", "22.05", "-b", "64"}, 22050},
        {"22k-vbr-noxing", {"--resample", "22.05", "-V", "6", "-t"}, 22050},
        {"id3v2", {"-b", "160", "--add-id3v2", "--tt", "Title", "--ta", "Artist"}},
        {"id3v2-vbr", {"-V", "2", "--add-id3v2", "--tt", "Title"}},
    };
    return kinds;
}

namespace {

// A rising sine sweep: every frame differs, so a sample offset shows in a comparison.
std::string tone(long rate, int channels, double seconds) {
    const auto frames = static_cast<int64_t>(seconds * rate);
    std::string data;
    data.reserve(static_cast<size_t>(frames * channels * 2));
    double phase = 0;
    for (int64_t i = 0; i < frames; ++i) {
        const double frequency = 200.0 + 1800.0 * static_cast<double>(i) / frames;
        phase += 2 * std::numbers::pi * frequency / rate;
        const auto value = static_cast<int16_t>(12000 * std::sin(phase));
        for (int c = 0; c < channels; ++c) {
            data.push_back(static_cast<char>(value & 0xff));
            data.push_back(static_cast<char>((value >> 8) & 0xff));
        }
    }
    return data;
}

} // namespace

bool make_mp3(const Mp3Kind& kind, double seconds, const std::string& target) {
    // lame reads raw samples at 44.1 kHz stereo or mono and resamples where the kind asks.
    const int channels = kind.channels;
    const std::string raw = target + ".raw";
    std::ofstream(raw, std::ios::binary) << tone(44100, channels, seconds);
    std::vector<std::string> arguments = {"lame",
                                          "--quiet",
                                          "-r",
                                          "-s",
                                          "44.1",
                                          "--bitwidth",
                                          "16",
                                          "--signed",
                                          "--little-endian",
                                          "-m",
                                          channels == 1 ? "m" : "j"};
    arguments.insert(arguments.end(), kind.lame_options.begin(), kind.lame_options.end());
    arguments.push_back(raw);
    arguments.push_back(target);
    const bool made = run_program(arguments) == 0;
    std::remove(raw.c_str());
    return made;
}

int run_program(const std::vector<std::string>& arguments, const std::string& output_file,
                const std::string& error_file) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::vector<std::vector<std::string>> read_table(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, '\t'))
            fields.push_back(field);
        if (!fields.empty())
            rows.push_back(fields);
    }
    return rows;
}

} // namespace kavro::test
