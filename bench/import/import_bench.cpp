// Imports a disc of real-sized files (see real_corpus.h) with scripted answers, from "Start" to
// the final message, next to cat (the read floor), the decoder library alone on one thread,
// mediainfo and beets over the same tree in the same run: the page cache is warmed by a pass over
// every file first, the tools take turns in an order that rotates each round, and the figures are
// medians of three rounds. With --cold every tool also runs with the files dropped from the page
// cache first. Then ten such discs into one catalogue, whose rate should stay near one disc's.
//
//   import_bench [--cold] [FILES [FOLDER]]    (2,000 files in /tmp/kavro-import-bench by default)
#include "catalog/core/app_state.h"
#include "catalog/core/song.h"
#include "import/import_info.h"
#include "import/import_scan.h"
#include "import/import_tracks.h"
#include "output/measure_ahead.h"
#include "player/mpeg_player.h"
#include "real_corpus.h"
#include "run_program.h"
#include "scripted_dialogs.h"
#include "test_audio.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kavro;
using bench::CorpusFile;
namespace fs = std::filesystem;

namespace {

constexpr int Rounds = 3;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five;
    in >> one >> five;
    return one + " (1 min), " + five + " (5 min)";
}

// Drops the files' pages from the page cache, so that the next reader reads the disk.
void DropFromCache(const fs::path& root, const std::vector<CorpusFile>& files) {
    for (const CorpusFile& file : files) {
        const int fd = ::open((root / file.relative).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// What one run of a tool found: its play times in milliseconds by file (relative, slashes).
struct Run {
    double seconds = 0;
    std::map<std::string, double> lengthsMs;
    bool msKnown = true; // false: only whole seconds are known
};

std::string Relative(const fs::path& root, const std::string& path) {
    return fs::path(path).lexically_relative(root).string();
}

std::map<std::string, double> ReadLengths(const fs::path& root, const std::string& file) {
    std::map<std::string, double> lengths;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const size_t bar = line.rfind('|');
        if (bar != std::string::npos && bar + 1 < line.size())
            lengths[Relative(root, line.substr(0, bar))] = std::stod(line.substr(bar + 1));
    }
    return lengths;
}

struct Tool {
    const char* name;
    std::function<Run()> run;
};

// The import command from "Start" to "Import Done.", answering as a user who adds every
// folder; its catalogue holds whole seconds.
Run ImportDiscs(const fs::path& root, int discs) {
    ScriptedDialogs dialogs;
    AppState state{dialogs};
    state.settings.SourcePaths[1] = root.string() + "/";
    state.settings.SourcePathCount = 1;
    TMPEGPlayer player;
    player.SetPathToDLL(MPEGDLL_DIR);
    player.LoadDLL();
    ImportMemory memory;
    memory.FormatText = "-Artist-Track";
    memory.PathFormatText = "Artist-Album";
    dialogs.importTracksScript = [&](TImportTracks& d) {
        d.activate();
        d.add(dialogs);
    };
    Run run;
    run.msKnown = false;
    for (int disc = 0; disc < discs; ++disc) {
        dialogs.answers = {ResultYes, ResultYes};
        dialogs.importInfoScript = [&](TImportInfo& info) {
            info.CDNum = "D" + std::to_string(disc + 1);
            info.Source = root.string();
            info.start(dialogs);
        };
        const auto start = std::chrono::steady_clock::now();
        ImportNewTracks(state, dialogs, player, memory);
        run.seconds += SecondsSince(start);
    }
    for (const TSong* song : state.all.songs()) {
        std::string name = song->FileName.str();
        std::replace(name.begin(), name.end(), '\\', '/');
        run.lengthsMs[name] = song->Seconds * 1000.0; // the last disc's, all alike
    }
    player.UnloadDLL();
    if (static_cast<int>(state.all.count()) != discs * static_cast<int>(run.lengthsMs.size()))
        std::fprintf(stderr, "imported %d tracks of %d discs of %zu files\n", state.all.count(),
                     discs, run.lengthsMs.size());
    return run;
}

// The decoder library through the player component, one file after another on one thread.
Run LibraryAlone(const fs::path& root, const std::vector<CorpusFile>& files) {
    TMPEGPlayer player;
    player.SetPathToDLL(MPEGDLL_DIR);
    player.LoadDLL();
    Run run;
    const auto start = std::chrono::steady_clock::now();
    for (const CorpusFile& file : files) {
        player.SetStreamName((root / file.relative).string());
        if (!player.TryOpen()) // a file the player cannot open has no length to compare
            run.lengthsMs[file.relative] = player.StreamLength();
    }
    run.seconds = SecondsSince(start);
    player.UnloadDLL();
    return run;
}

// Every file read whole by cat, which is as fast as a reader of whole files gets.
Run Cat(const fs::path& root, const std::vector<CorpusFile>& files) {
    std::vector<std::string> words = {"cat"};
    for (const CorpusFile& file : files)
        words.push_back((root / file.relative).string());
    const auto start = std::chrono::steady_clock::now();
    test::run_program(words);
    return {SecondsSince(start), {}, false};
}

Run Mediainfo(const fs::path& root, const fs::path& work) {
    const std::string out = (work / "mediainfo.txt").string();
    const auto start = std::chrono::steady_clock::now();
    const int code = test::run_program(
        {"mediainfo", "--Inform=General;%CompleteName%|%Duration%\\n", root.string()}, out);
    Run run;
    run.seconds = SecondsSince(start);
    if (code == 0)
        run.lengthsMs = ReadLengths(root, out);
    return run;
}

Run Beets(const fs::path& root, const fs::path& work) {
    const fs::path library = work / "beets";
    fs::remove_all(library);
    fs::create_directories(library);
    const std::string config = (library / "config.yaml").string();
    std::ofstream(config) << "directory: " << (library / "music").string() << "\n"
                          << "library: " << (library / "library.db").string() << "\n"
                          << "plugins: []\n";
    const auto start = std::chrono::steady_clock::now();
    const int code =
        test::run_program({"beet", "-c", config, "import", "-A", "-C", "-W", "-q", root.string()});
    Run run;
    run.seconds = SecondsSince(start);
    const std::string out = (library / "lengths.txt").string();
    // beets shows a length as m:ss; the exact figure comes from its database.
    test::run_program({"python3", "-c",
                       "import sqlite3,sys\n"
                       "for p,l in sqlite3.connect(sys.argv[1]).execute("
                       "'select path,length from items'):\n"
                       " print((p.decode() if isinstance(p,bytes) else p)+'|'+repr(l*1000))",
                       (library / "library.db").string()},
                      out);
    if (code == 0)
        run.lengthsMs = ReadLengths(root, out);
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Tally {
    int exactMs = 0;
    int exactSeconds = 0;
};

Tally Count(const Run& run, const std::vector<CorpusFile>& files) {
    Tally tally;
    for (const CorpusFile& file : files) {
        const auto found = run.lengthsMs.find(file.relative);
        if (found == run.lengthsMs.end())
            continue;
        tally.exactMs += static_cast<std::int32_t>(found->second) == file.decodedMs;
        tally.exactSeconds +=
            static_cast<std::int32_t>(found->second / 1000) == file.decodedMs / 1000;
    }
    return tally;
}

// Runs every tool Rounds times, in an order that rotates each round; prints medians.
void Table(const std::vector<Tool>& tools, const std::vector<CorpusFile>& files, const char* cache,
           const std::function<void()>& before) {
    std::map<std::string, std::vector<double>> seconds;
    std::map<std::string, Run> last;
    for (int round = 0; round < Rounds; ++round)
        for (std::size_t t = 0; t < tools.size(); ++t) {
            const Tool& tool = tools[(t + static_cast<std::size_t>(round)) % tools.size()];
            before();
            Run run = tool.run();
            seconds[tool.name].push_back(run.seconds);
            last[tool.name] = std::move(run);
        }
    const double count = static_cast<double>(files.size());
    std::printf("\n%zu files, %s page cache, medians of %d rounds in rotating order\n",
                files.size(), cache, Rounds);
    std::printf("%-18s %9s %11s %15s %18s %16s\n", "tool", "seconds", "files/s", "range files/s",
                "exact ms", "exact s");
    std::map<std::string, double> rates;
    for (const Tool& tool : tools) {
        const std::vector<double>& s = seconds[tool.name];
        const double median = Median(s);
        rates[tool.name] = count / median;
        const Tally tally = Count(last[tool.name], files);
        const bool timed = !last[tool.name].lengthsMs.empty();
        char ms[32] = "-", whole[32] = "-";
        if (timed && last[tool.name].msKnown)
            std::snprintf(ms, sizeof ms, "%d/%zu", tally.exactMs, files.size());
        if (timed)
            std::snprintf(whole, sizeof whole, "%d/%zu", tally.exactSeconds, files.size());
        std::printf("%-18s %9.2f %11.0f %7.0f-%-7.0f %18s %16s\n", tool.name, median,
                    rates[tool.name], count / *std::max_element(s.begin(), s.end()),
                    count / *std::min_element(s.begin(), s.end()), ms, whole);
    }
    const double ours = rates["kavro import"];
    std::printf("kavro import: %.2f x beets (target >= 2.0), %.2f x mediainfo (target >= 1.5)\n",
                ours / rates["beets"], ours / rates["mediainfo"]);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool cold = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cold") == 0)
            cold = true;
        else
            args.push_back(argv[i]);
    }
    const int count = args.size() > 0 ? std::stoi(args[0]) : 2000;
    const fs::path root =
        args.size() > 1 ? fs::path(args[1]) : fs::temp_directory_path() / "kavro-import-bench";
    const fs::path work = root.parent_path() / (root.filename().string() + "-work");
    fs::create_directories(work);
    const std::vector<CorpusFile> files = bench::MakeCorpus(root, count);
    if (files.empty())
        return 1;
    std::uintmax_t bytes = 0;
    for (const CorpusFile& file : files)
        bytes += fs::file_size(root / file.relative);
    std::printf("%zu files in %s, %.1f GB, %.1f MB a file; %d cores, %u measuring threads; "
                "load %s\n",
                files.size(), root.c_str(), static_cast<double>(bytes) / 1e9,
                static_cast<double>(bytes) / 1e6 / static_cast<double>(files.size()),
                QThread::idealThreadCount(), MeasuringThreads(), LoadAverage().c_str());

    const std::vector<Tool> tools = {
        {"cat", [&] { return Cat(root, files); }},
        {"kavro import", [&] { return ImportDiscs(root, 1); }},
        {"library alone", [&] { return LibraryAlone(root, files); }},
        {"mediainfo", [&] { return Mediainfo(root, work); }},
        {"beets", [&] { return Beets(root, work); }},
    };
    std::printf("warming the page cache with a pass over every file...\n");
    Cat(root, files);
    Table(tools, files, "warm", [] {});
    if (cold)
        Table(tools, files, "cold (each run after posix_fadvise DONTNEED of every file)",
              [&] { DropFromCache(root, files); });

    // One disc and ten discs into one catalogue, taking turns, so that both meet the same machine.
    Cat(root, files);
    std::vector<double> one, ten;
    Run last;
    for (int round = 0; round < Rounds; ++round) {
        one.push_back(ImportDiscs(root, 1).seconds);
        last = ImportDiscs(root, 10);
        ten.push_back(last.seconds);
    }
    const double rateOne = static_cast<double>(files.size()) / Median(one);
    const double rateTen = static_cast<double>(files.size() * 10) / Median(ten);
    std::printf(
        "\nkavro, ten discs into one catalogue against one disc, medians of %d rounds taking "
        "turns: %zu files in %.2f s, %.0f files/s against %.0f, %.2f of one disc's rate "
        "(target >= 0.9), exact s %d/%zu\n",
        Rounds, files.size() * 10, Median(ten), rateTen, rateOne, rateTen / rateOne,
        Count(last, files).exactSeconds, files.size());
    std::printf("load at the end %s\n", LoadAverage().c_str());
    return 0;
}
