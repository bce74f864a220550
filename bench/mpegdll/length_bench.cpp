// Lengths of 200 MP3 files of mixed kinds through the library and through mediainfo, in one
// run: the time each takes and how many lengths each gets exactly right against a full decode.
#include "mpegdll.h"
#include "run_program.h"
#include "temp_folder.h"
#include "test_audio.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace kavro;

namespace {

// Files from the test data count towards this number, so make_samples makes only as many more as
// are missing.
constexpr size_t file_count = 200;

// decoded_ms comes from a full decode and is the reference that both tools' answers are compared
// with.
struct Sample {
    std::string file;
    int32_t decoded_ms;
};

// Takes the decodable .mp3 files of the test data first, then fills up with lame's. A failure of
// lame gives an empty list, and main stops on any size other than file_count.
std::vector<Sample> make_samples(const TempFolder& folder, const std::string& testdata) {
    std::vector<Sample> samples;
    std::error_code ec;
    // With the error code a missing folder gives an empty iteration instead of an exception, and
    // all the samples are then made by lame.
    for (const auto& entry : std::filesystem::directory_iterator(testdata + "/mp3", ec)) {
        if (entry.path().extension() != ".mp3")
            continue;
        if (const auto pcm = test::full_decode(entry.path().string()))
            samples.push_back({entry.path().string(), pcm->length_ms()});
    }
    const auto& kinds = test::mp3_kinds();
    for (size_t i = 0; samples.size() < file_count; ++i) {
        const test::Mp3Kind& kind = kinds[i % kinds.size()];
        // Spreads the lengths from 2.0 to 59.9 seconds the same way in each run: i = 0 gives 2.0,
        // and i = 1 gives 7919 % 580 = 379, so 39.9.
        const double seconds = 2.0 + static_cast<double>((i * 7919) % 580) / 10.0;
        const std::string file = folder.file(std::to_string(i) + "-" + kind.name + ".mp3");
        if (!test::make_mp3(kind, seconds, file)) {
            std::fprintf(stderr, "lame failed for %s\n", file.c_str());
            return {};
        }
        // The reference is measured on the finished file, not taken from the seconds asked for,
        // because an MP3 holds whole frames.
        samples.push_back({file, test::full_decode(file)->length_ms()});
    }
    return samples;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// mediainfo in one run over all files: each file's duration in milliseconds, by file name.
std::map<std::string, std::string> mediainfo_lengths(const std::vector<Sample>& samples,
                                                     const TempFolder& folder) {
    const std::string out = folder.file("mediainfo.txt");
    // The argument holds a backslash and an n, which mediainfo itself turns into the line break
    // after each file.
    std::vector<std::string> arguments = {"mediainfo",
                                          "--Inform=General;%CompleteName%|%Duration%\\n"};
    for (const Sample& s : samples)
        arguments.push_back(s.file);
    std::map<std::string, std::string> lengths;
    if (test::run_program(arguments, out) != 0)
        return lengths;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
        // The last bar is the separator, so a path that has a bar in it still comes back whole as
        // the key.
        const size_t bar = line.rfind('|');
        if (bar != std::string::npos)
            lengths[line.substr(0, bar)] = line.substr(bar + 1);
    }
    return lengths;
}

} // namespace

int main() {
    const TempFolder folder;
    std::printf("making %zu files (lame, shared test data)...\n", file_count);
    const std::vector<Sample> samples = make_samples(folder, KAVRO_TESTDATA);
    if (samples.size() != file_count)
        return 1;

    if (init() == 0)
        return 1;
    size_t library_exact = 0;
    // The clock starts after the files are made and the library is set up, so only the opening and
    // the length query are timed.
    const auto library_start = std::chrono::steady_clock::now();
    for (const Sample& s : samples) {
        Open(s.file.c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (LastError() == MPEGDLL_OK && GetLength() == s.decoded_ms)
            ++library_exact;
    }
    const double library_seconds = seconds_since(library_start);
    Close();
    deinit();

    // This time also holds the start of the process and the reading back of its text output.
    const auto mediainfo_start = std::chrono::steady_clock::now();
    const std::map<std::string, std::string> lengths = mediainfo_lengths(samples, folder);
    const double mediainfo_seconds = seconds_since(mediainfo_start);
    size_t mediainfo_exact = 0;
    for (const Sample& s : samples) {
        // A file that mediainfo left out, or gave no duration for, counts as not exact; after a
        // failed run the map is empty and the count stays 0.
        const auto found = lengths.find(s.file);
        // mediainfo may give a fraction; the play time is the whole milliseconds.
        if (found != lengths.end() && !found->second.empty() &&
            static_cast<int32_t>(std::stod(found->second)) == s.decoded_ms)
            ++mediainfo_exact;
    }

    std::printf("%-10s %10s %14s\n", "tool", "seconds", "exact lengths");
    std::printf("%-10s %10.3f %10zu/%zu\n", "mpegdll", library_seconds, library_exact,
                samples.size());
    std::printf("%-10s %10.3f %10zu/%zu\n", "mediainfo", mediainfo_seconds, mediainfo_exact,
                samples.size());
    return 0;
}
