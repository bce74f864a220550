// kavro-conv next to mpg123 -w and sox on the same lame-made files, in one run: the best of a
// few rounds for each kind of file, as seconds and as times faster than real time.
#include "temp_folder.h"
#include "test_audio.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kavro;

namespace {

constexpr int files_per_kind = 3;
constexpr int rounds = 3;

struct Tool {
    const char* name;
    // The command that converts input into output.
    std::vector<std::string> (*command)(const std::string& input, const std::string& output);
};

const Tool tools[] = {
    {"kavro-conv",
     [](const std::string& in, const std::string& out) {
         return std::vector<std::string>{KAVRO_CONV, in, out};
     }},
    // At the file's own rate and channels: mpg123 resamples only coarsely.
    {"mpg123 -w",
     [](const std::string& in, const std::string& out) {
         return std::vector<std::string>{"mpg123", "-q", "-w", out, in};
     }},
    {"sox",
     [](const std::string& in, const std::string& out) {
         return std::vector<std::string>{"sox", in, "-r", "44100", "-c", "2", "-b", "16", out};
     }},
};

// The best time of a few rounds over all files; negative when the tool failed.
double best_seconds(const Tool& tool, const std::vector<std::string>& files,
                    const TempFolder& folder) {
    double best = -1;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& file : files)
            if (test::run_program(tool.command(file, folder.file("out.wav"))) != 0)
                return -1;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (best < 0 || seconds < best)
            best = seconds;
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 180.0;
    const TempFolder folder;
    const std::vector<test::Mp3Kind> kinds = {
        {"44.1 kHz stereo VBR", {"-V", "2"}},
        {"44.1 kHz stereo 192k", {"-b", "192"}},
        {"48 kHz stereo", {"--resample", "48", "-b", "192"}, 48000},
        {"22.05 kHz mono", {"--resample", "22.05", "-b", "64"}, 22050, 1},
    };
    std::printf("%d files of %.0f s per kind, best of %d rounds (seconds, and times real time)\n",
                files_per_kind, seconds, rounds);
    std::printf("%-22s", "kind");
    for (const Tool& tool : tools)
        std::printf(" %20s", tool.name);
    std::printf("\n");
    for (const test::Mp3Kind& kind : kinds) {
        std::vector<std::string> files;
        for (int i = 0; i < files_per_kind; ++i) {
            files.push_back(folder.file(std::to_string(files.size()) + ".mp3"));
            if (!test::make_mp3(kind, seconds + i, files.back())) {
                std::fprintf(stderr, "lame failed\n");
                return 1;
            }
        }
        const double audio = files_per_kind * seconds + files_per_kind * (files_per_kind - 1) / 2.0;
        std::printf("%-22s", kind.name.c_str());
        for (const Tool& tool : tools) {
            const double taken = best_seconds(tool, files, folder);
            if (taken < 0)
                std::printf(" %20s", "n/a");
            else
                std::printf(" %8.3f s (%5.0fx)", taken, audio / taken);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
