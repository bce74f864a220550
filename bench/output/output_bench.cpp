// Times copying a selection's files to disk next to cp of the same files, in the same run:
// output_bench [TARGET [SOURCE [MIB]]] copies MIB mebibytes (1000 by default) of 5 MiB files from
// SOURCE (by default TARGET, the current folder by default) into TARGET, five rounds, each tool
// first in every other round, each run after the last one's data has reached the disk. From
// another file system (a tmpfs or a CD, say) the kernel cannot copy by itself and both read and
// write; on one file system both let the kernel copy.

#include "catalog/core/app_state.h"
#include "catalog/core/song.h"
#include "commands/catalogue_tracks.h"
#include "output/copy_to_disk.h"
#include "output/target_names.h"
#include "scripted_dialogs.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kavro {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t FileBytes = 5 << 20;
constexpr int Rounds = 5;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor seconds, user and system, of this process or of its finished children.
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Files of random bytes, so no file system can store them cheaply.
std::vector<std::string> MakeFiles(const fs::path& folder, int files) {
    fs::create_directories(folder);
    std::mt19937_64 random(7);
    std::vector<std::string> names;
    std::vector<std::uint64_t> block(FileBytes / sizeof(std::uint64_t));
    for (int i = 0; i < files; ++i) {
        for (std::uint64_t& word : block)
            word = random();
        const std::string name = "track" + std::to_string(i) + ".mp3";
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(block.data()),
                   static_cast<std::streamsize>(FileBytes));
        names.push_back(name);
    }
    return names;
}

bool RunCp(const fs::path& from, const std::vector<std::string>& names, const fs::path& to) {
    std::vector<std::string> words = {"cp"};
    for (const std::string& name : names)
        words.push_back((from / name).string());
    words.push_back(to.string());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int Bench(const fs::path& sourceRoot, const fs::path& targetRoot, int mebibytes) {
    const fs::path source = sourceRoot / "kavro-output-bench-source";
    const fs::path target = targetRoot / "kavro-output-bench-target";
    const int files = std::max(1, mebibytes / static_cast<int>(FileBytes >> 20));
    const std::vector<std::string> names = MakeFiles(source, files);

    ScriptedDialogs dialogs;
    AppState state(dialogs);
    state.settings.SourcePaths[1] = source.string() + "/";
    state.settings.SourcePathCount = 1;
    std::size_t next = 0;
    AddTracks(state, [&](TSong& song) {
        if (next == names.size())
            return false;
        song.CDID.assign("CD1");
        song.FileName = PathText(names[next++]);
        song.Size = static_cast<std::int32_t>(FileBytes);
        return true;
    });
    for (int row = 0; row < state.all.count(); ++row) {
        state.all.song(row)->Number = row + 1;
        state.sel.append(state.all.song(row));
    }

    std::vector<double> cp, kavro;
    for (int round = 0; round < Rounds; ++round) {
        // Alternate which goes first, so neither always meets a fuller page cache.
        for (const bool ours : {round % 2 == 0, round % 2 != 0}) {
            fs::remove_all(target);
            fs::create_directories(target);
            ::sync(); // no run pays for the writing back of the one before
            const int who = ours ? RUSAGE_SELF : RUSAGE_CHILDREN;
            const double cpuBefore = CpuSeconds(who);
            const Clock::time_point start = Clock::now();
            TargetNames copyNames(state.sel.songs());
            std::string error;
            const bool copied = ours ? CopySelectionToFolder(state, dialogs, target.string() + "/",
                                                             copyNames, error)
                                     : RunCp(source, names, target);
            const double seconds = SecondsSince(start);
            if (!copied) {
                std::fprintf(stderr, "copy failed\n");
                return 1;
            }
            (ours ? kavro : cp).push_back(seconds);
            std::printf("  round %d  %-21s %7.3f s, processor %6.3f s\n", round + 1,
                        ours ? "CopySelectionToFolder" : "cp", seconds,
                        CpuSeconds(who) - cpuBefore);
        }
    }
    fs::remove_all(source);
    fs::remove_all(target);

    const double megabytes = static_cast<double>(files * FileBytes) / (1 << 20);
    std::printf("%d files, %.0f MiB from %s to %s, median of %d rounds\n", files, megabytes,
                sourceRoot.c_str(), targetRoot.c_str(), Rounds);
    std::printf("cp                    %7.3f s  %7.1f MiB/s\n", Median(cp), megabytes / Median(cp));
    std::printf("CopySelectionToFolder %7.3f s  %7.1f MiB/s  (%.2f x cp, target <= 1.2)\n",
                Median(kavro), megabytes / Median(kavro), Median(kavro) / Median(cp));
    return 0;
}

} // namespace
} // namespace kavro

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::filesystem::path target = argc > 1 ? argv[1] : ".";
    const std::filesystem::path source = argc > 2 ? argv[2] : target;
    return kavro::Bench(source, target, argc > 3 ? std::atoi(argv[3]) : 1000);
}
