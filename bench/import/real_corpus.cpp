/*
 * Makes a tree of MP3 files in several encodings with lame and notes for each the length in
 * milliseconds that a full decode gives. MakeCorpus works out the file names from the count alone
 * and returns the stored table if it lists the same ones. Otherwise worker threads take file
 * numbers from a shared counter, and for each one pipe a generated signal into a lame process and
 * decode the result. The table is written last, once every file has been made and decoded.
 */
#include "real_corpus.h"

#include "test_audio.h"
#include "tone_mp3.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <numbers>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kavro::bench {
namespace {

namespace fs = std::filesystem;

// File i goes into folder i % 100, so 2,000 files make 20 a folder. As 100 is no multiple of the
// number of kinds, the files of one folder differ in kind.
constexpr int Folders = 100;
constexpr std::size_t CoverBytes = 114 * 1024;
constexpr long Rate = 44100;

struct Kind {
    const char* name;
    std::vector<std::string> options;
    int channels = 2;
};

// The kind's name is part of the file name, and only names decide whether an earlier disc is
// reused. A kind whose options change therefore needs a new name, or the table deleted, before its
// files are made again.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"cbr128", {"-b", "128"}},
        {"cbr192", {"-b", "192"}},
        {"cbr320", {"-b", "320"}},
        {"vbr", {"-V", "2"}},
        {"vbr-noxing", {"-V", "2", "-t"}},
        {"mono22k", {"--resample", "22.05", "-b", "64"}, 1},
        {"vbr48k", {"--resample", "48", "-V", "2"}},
    };
    return kinds;
}

// Bytes that begin and end as a JPEG picture does, which is all lame looks at.
void MakeCover(const fs::path& file) {
    std::string cover = "\xFF\xD8\xFF\xE0";
    std::mt19937 random(5);
    // Stops two bytes short, to leave room for the end marker within CoverBytes.
    while (cover.size() < CoverBytes - 2)
        cover += static_cast<char>(random() & 0xFF);
    cover += "\xFF\xD9";
    std::ofstream(file, std::ios::binary) << cover;
}

// A rising sweep under noise, so that VBR spends about what it spends on music.
void WriteSignal(int fd, double seconds, int channels, unsigned seed) {
    const auto frames = static_cast<std::int64_t>(seconds * Rate);
    std::minstd_rand random(seed);
    std::normal_distribution<double> noise(0.0, 5000.0);
    std::vector<std::int16_t> block;
    double phase = 0;
    // One second of samples at a time, so memory stays small however long the file is.
    for (std::int64_t start = 0; start < frames; start += Rate) {
        block.clear();
        for (std::int64_t i = start; i < std::min(frames, start + Rate); ++i) {
            const double frequency = 200.0 + 1800.0 * static_cast<double>(i) / frames;
            // The phase is summed step by step because the frequency changes with each sample,
            // from 200 Hz to nearly 2,000; halfway, at 1,100 Hz, a step is about 0.157 radians.
            phase += 2 * std::numbers::pi * frequency / Rate;
            // The channels share the tone but each draws its own noise, so they differ. Noise
            // beyond 4.75 deviations on a peak of the tone would leave the 16-bit range, where the
            // cast is undefined, hence the clamp.
            for (int c = 0; c < channels; ++c)
                block.push_back(static_cast<std::int16_t>(
                    std::clamp(9000 * std::sin(phase) + noise(random), -32768.0, 32767.0)));
        }
        const char* data = reinterpret_cast<const char*>(block.data());
        std::size_t left = block.size() * sizeof(std::int16_t);
        // A pipe may take only part of a block, so writing goes on from where the last call
        // stopped.
        while (left > 0) {
            const ssize_t put = ::write(fd, data, left);
            if (put <= 0)
                return;
            data += put;
            left -= static_cast<std::size_t>(put);
        }
    }
}

// lame reading raw samples from a pipe, so that no sample file is ever written.
bool Encode(const Kind& kind, double seconds, const std::vector<std::string>& tag,
            const fs::path& target, unsigned seed) {
    std::vector<std::string> words = test::lame_raw_arguments(kind.channels);
    words.insert(words.end(), kind.options.begin(), kind.options.end());
    words.insert(words.end(), tag.begin(), tag.end());
    words.push_back("-");
    words.push_back(target.string());
    // These pointers lead into the strings of words, which must not change or move until lame has
    // been started.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int pipe[2];
    // Several workers start lame at once. Without O_CLOEXEC another worker's lame could inherit
    // this write end, and this one would not see the end of its input until that other had exited.
    // The copy that adddup2 makes as standard input does not carry the flag, so it stays open in
    // the child.
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, "lame", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[0]);
    // Closing the write end after the signal is what tells lame that its input is over. It has to
    // come before waitpid, or each process would wait for the other.
    if (started == 0)
        WriteSignal(pipe[1], seconds, kind.channels, seed);
    ::close(pipe[1]);
    int status = 0;
    // If the start failed there is no child to wait for; otherwise only a normal exit with code 0
    // counts.
    return started == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Reads rows of name, tab and milliseconds, as MakeCorpus writes them. A missing table gives an
// empty list, which matches no count above 0.
std::vector<CorpusFile> ReadTable(const fs::path& table) {
    std::vector<CorpusFile> files;
    std::ifstream in(table);
    for (std::string name, ms; std::getline(in, name, '\t') && std::getline(in, ms);)
        files.push_back({name, std::stoi(ms)});
    return files;
}

} // namespace

std::vector<CorpusFile> MakeCorpus(const fs::path& root, int count) {
    const std::vector<Kind>& kinds = Kinds();
    std::vector<CorpusFile> files(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        char name[128];
        // File 250 becomes "Artist 50-Album 50/02-Artist 50-Song 250-mono22k.mp3", its kind being
        // number 250 % 7 = 5.
        std::snprintf(name, sizeof name, "Artist %02d-Album %02d/%02d-Artist %02d-Song %d-%s.mp3",
                      i % Folders, i % Folders, i / Folders, i % Folders, i,
                      kinds[static_cast<std::size_t>(i) % kinds.size()].name);
        files[static_cast<std::size_t>(i)].relative = name;
    }
    // A disc made earlier is reused only when it holds these very files (the same kinds).
    const fs::path table = root / "decoded.tsv";
    // Lists of different length are unequal too, so another count makes the whole disc again.
    if (const std::vector<CorpusFile> made = ReadTable(table); std::equal(
            made.begin(), made.end(), files.begin(), files.end(),
            [](const CorpusFile& a, const CorpusFile& b) { return a.relative == b.relative; }))
        return made;
    fs::create_directories(root);
    // Kept beside root, not in it, so that tools reading the tree do not come across it.
    const fs::path cover = root.parent_path() / (root.filename().string() + "-cover.jpg");
    MakeCover(cover);
    std::printf("making %d real-sized files with lame (once; kept in %s)...\n", count,
                root.c_str());
    std::fflush(stdout);
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> workers;
    // Half the cores, from 1 to 6: 8 give 4 threads, 16 give 6. An unknown number is reported as 0
    // and gives 1.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 6u);
    for (unsigned w = 0; w < threads; ++w)
        workers.emplace_back([&] {
            // Each number goes to one worker, which alone writes that element of files, so no lock
            // is needed while the vector keeps its size. After a failure the others finish their
            // current file and take no more.
            for (int i = next++; i < count && !failed; i = next++) {
                CorpusFile& file = files[static_cast<std::size_t>(i)];
                const Kind& kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
                // Lengths spread from 180.0 to 359.9 seconds, the same for a given i on each run:
                // i = 1 gives 719 tenths more, 251.9 seconds.
                const double seconds = 180.0 + static_cast<double>((i * 7919) % 1800) / 10.0;
                std::vector<std::string> tag;
                if (i % 4 == 1)
                    tag = {"--add-id3v2",
                           "--tt",
                           "Song " + std::to_string(i),
                           "--ta",
                           "Artist " + std::to_string(i % Folders),
                           "--tl",
                           "Album"};
                if (i % 20 == 1 || i % 20 == 9) { // a tenth, among the tagged ones
                    tag.push_back("--ti");
                    tag.push_back(cover.string());
                }
                const fs::path target = root / file.relative;
                fs::create_directories(target.parent_path());
                // Empty when either the encoding or the decoding fails. The seed is i + 1 because
                // minstd_rand treats 0 as 1, which would give files 0 and 1 the same noise.
                const std::optional<std::int32_t> ms =
                    Encode(kind, seconds, tag, target, static_cast<unsigned>(i) + 1)
                        ? test::full_decode_ms(target.string())
                        : std::nullopt;
                if (!ms) {
                    failed = true;
                    return;
                }
                file.decodedMs = *ms;
                if (i % 100 == 99) {
                    std::printf("  %d files made\n", i + 1);
                    std::fflush(stdout);
                }
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    // Checked after the joins, when no worker can still set it. No table is written then, and the
    // empty list tells the caller of the failure.
    if (failed)
        return {};
    std::ofstream out(table);
    for (const CorpusFile& file : files)
        out << file.relative << '\t' << file.decodedMs << '\n';
    return files;
}

} // namespace kavro::bench
