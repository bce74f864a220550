// Imports a disc of lame-made files (30 s to 6 min, 100 folders, CBR, VBR with and without a
// Xing header, mono, 22.05 kHz, 100 KB ID3v2 tags) with scripted answers, from "Start" to the
// final message, next to mediainfo and beets over the same tree in the same run. Prints files per
// second for each and how many play times each got right against a full decode; then ten such
// discs into one catalogue, whose per-file rate should stay near that of one.
#include "catalog/core/app_state.h"
#include "catalog/core/song.h"
#include "import/import_info.h"
#include "import/import_scan.h"
#include "import/import_tracks.h"
#include "player/mpeg_player.h"
#include "scripted_dialogs.h"
#include "test_audio.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace kavro;
namespace fs = std::filesystem;

namespace {

constexpr int Folders = 100;
constexpr std::size_t TagBytes = 100 * 1024;

struct Sample {
    std::string relative; // below the root, with slashes
    int32_t decoded_ms = 0;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A tag of nothing but padding in front of the audio, as large tags with pictures are.
void PrependTag(const std::string& file) {
    std::string audio;
    {
        std::ifstream in(file, std::ios::binary);
        audio.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string tag = "ID3\x03";
    tag += '\0';
    tag += '\0';
    for (int shift = 21; shift >= 0; shift -= 7)
        tag += static_cast<char>((TagBytes >> shift) & 0x7F);
    tag.append(TagBytes, '\0');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << tag << audio;
}

// The tree and each file's decoded length, made once into folder and reused by later runs.
std::vector<Sample> MakeTree(const fs::path& root, int files) {
    const fs::path table = root / "decoded.tsv";
    std::vector<Sample> samples;
    if (std::ifstream in(table); in) {
        for (std::string name, ms; std::getline(in, name, '\t') && std::getline(in, ms);)
            samples.push_back({name, std::stoi(ms)});
        if (static_cast<int>(samples.size()) == files)
            return samples;
        samples.clear();
    }
    const auto& kinds = test::mp3_kinds();
    samples.resize(static_cast<std::size_t>(files));
    for (int i = 0; i < files; ++i) {
        const test::Mp3Kind& kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
        char name[96];
        std::snprintf(name, sizeof name, "Artist %02d-Album %02d/%02d-Artist %02d-Song %d-%s.mp3",
                      i % Folders, i % Folders, i / Folders, i % Folders, i, kind.name.c_str());
        samples[static_cast<std::size_t>(i)].relative = name;
    }
    std::printf("making %d files with lame (once; kept in %s)...\n", files, root.c_str());
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < std::max(1u, std::thread::hardware_concurrency()); ++w)
        workers.emplace_back([&] {
            for (int i = next++; i < files && !failed; i = next++) {
                Sample& s = samples[static_cast<std::size_t>(i)];
                const test::Mp3Kind& kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
                const double seconds = 30.0 + static_cast<double>((i * 7919) % 3300) / 10.0;
                const fs::path file = root / s.relative;
                fs::create_directories(file.parent_path());
                if (!test::make_mp3(kind, seconds, file.string())) {
                    failed = true;
                    return;
                }
                if (i % 10 == 3)
                    PrependTag(file.string());
                s.decoded_ms = test::full_decode(file.string())->length_ms();
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    if (failed)
        return {};
    std::ofstream out(table);
    for (const Sample& s : samples)
        out << s.relative << '\t' << s.decoded_ms << '\n';
    return samples;
}

struct Result {
    double seconds = 0;
    int exactMs = -1; // -1: not known
    int exactSeconds = 0;
};

// Imports the tree under cdid into state, answering as a user who adds every folder.
double ImportDisc(AppState& state, ScriptedDialogs& dialogs, TMPEGPlayer& player,
                  ImportMemory& memory, const fs::path& root, const std::string& cdid) {
    dialogs.importInfoScript = [&](TImportInfo& info) {
        info.CDNum = cdid;
        info.Source = root.string();
        info.BitBtn1Click(dialogs);
    };
    dialogs.importTracksScript = [&](TImportTracks& d) {
        d.FormActivate();
        d.OkBtnClick(dialogs);
    };
    const auto start = std::chrono::steady_clock::now();
    ImportCDTracks1Click(state, dialogs, player, memory);
    return SecondsSince(start);
}

Result OurImport(const fs::path& root, const std::vector<Sample>& samples, int discs) {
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

    Result result;
    for (int disc = 0; disc < discs; ++disc) {
        dialogs.answers = {ResultYes, ResultYes};
        result.seconds +=
            ImportDisc(state, dialogs, player, memory, root, "D" + std::to_string(disc + 1));
    }
    std::map<std::string, int32_t> decoded;
    for (const Sample& s : samples) {
        std::string name = s.relative;
        std::replace(name.begin(), name.end(), '/', '\\');
        decoded[name] = s.decoded_ms;
    }
    for (const TSong* song : state.all.songs()) {
        const auto found = decoded.find(song->FileName.str());
        if (found != decoded.end() && song->Seconds == found->second / 1000)
            ++result.exactSeconds;
    }
    if (discs == 1) {
        result.exactMs = 0;
        for (const Sample& s : samples) {
            player.SetStreamName((root / s.relative).string());
            player.Open();
            result.exactMs += player.StreamLength() == s.decoded_ms;
        }
        player.Close();
    }
    player.UnloadDLL();
    if (static_cast<std::size_t>(state.all.count()) != samples.size() * discs)
        std::fprintf(stderr, "imported %d of %zu files\n", state.all.count(),
                     samples.size() * discs);
    return result;
}

void Tally(Result& result, const std::vector<Sample>& samples,
           const std::map<std::string, double>& lengthsMs) {
    result.exactMs = 0;
    for (const Sample& s : samples) {
        const auto found = lengthsMs.find(s.relative);
        if (found == lengthsMs.end())
            continue;
        result.exactMs += static_cast<int32_t>(found->second) == s.decoded_ms;
        result.exactSeconds += static_cast<int32_t>(found->second / 1000) == s.decoded_ms / 1000;
    }
}

std::string Relative(const fs::path& root, const std::string& path) {
    return fs::path(path).lexically_relative(root).string();
}

Result Mediainfo(const fs::path& root, const std::vector<Sample>& samples, const fs::path& work) {
    const std::string out = (work / "mediainfo.txt").string();
    const auto start = std::chrono::steady_clock::now();
    const int code = test::run_program(
        {"mediainfo", "--Inform=General;%CompleteName%|%Duration%\\n", root.string()}, out);
    Result result{SecondsSince(start)};
    std::map<std::string, double> lengths;
    std::ifstream in(out);
    for (std::string line; code == 0 && std::getline(in, line);) {
        const size_t bar = line.rfind('|');
        if (bar != std::string::npos && bar + 1 < line.size())
            lengths[Relative(root, line.substr(0, bar))] = std::stod(line.substr(bar + 1));
    }
    Tally(result, samples, lengths);
    return result;
}

Result Beets(const fs::path& root, const std::vector<Sample>& samples, const fs::path& work) {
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
    Result result{SecondsSince(start)};
    const std::string out = (library / "lengths.txt").string();
    // beets shows a length as m:ss; the exact figure comes from its database.
    test::run_program({"python3", "-c",
                       "import sqlite3,sys\n"
                       "for p,l in sqlite3.connect(sys.argv[1]).execute("
                       "'select path,length from items'):\n"
                       " print((p.decode() if isinstance(p,bytes) else p)+'|'+repr(l*1000))",
                       (library / "library.db").string()},
                      out);
    std::map<std::string, double> lengths;
    std::ifstream in(out);
    for (std::string line; code == 0 && std::getline(in, line);) {
        const size_t bar = line.rfind('|');
        if (bar != std::string::npos)
            lengths[Relative(root, line.substr(0, bar))] = std::stod(line.substr(bar + 1));
    }
    Tally(result, samples, lengths);
    return result;
}

void Print(const char* tool, const Result& r, std::size_t files) {
    std::printf("%-10s %8.2f s %10.0f files/s   exact ms %5d/%zu   exact s %5d/%zu\n", tool,
                r.seconds, static_cast<double>(files) / r.seconds, r.exactMs, files, r.exactSeconds,
                files);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 2000;
    const fs::path root =
        argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "kavro-import-bench";
    const fs::path work = root.parent_path() / (root.filename().string() + "-work");
    fs::create_directories(root);
    fs::create_directories(work);
    const std::vector<Sample> samples = MakeTree(root, files);
    if (samples.empty())
        return 1;

    const Result ours = OurImport(root, samples, 1);
    const Result mediainfo = Mediainfo(root, samples, work);
    const Result beets = Beets(root, samples, work);
    std::printf("%d files in %d folders, warm page cache, %u cores\n", files,
                std::min(files, Folders), std::thread::hardware_concurrency());
    Print("kavro", ours, samples.size());
    Print("mediainfo", mediainfo, samples.size());
    Print("beets", beets, samples.size());

    const Result ten = OurImport(root, samples, 10);
    const double rateOne = static_cast<double>(samples.size()) / ours.seconds;
    const double rateTen = static_cast<double>(samples.size() * 10) / ten.seconds;
    std::printf("kavro, ten discs into one catalogue: %zu files in %.2f s, %.0f files/s "
                "(%.2f of one disc's rate), exact s %d/%zu\n",
                samples.size() * 10, ten.seconds, rateTen, rateTen / rateOne, ten.exactSeconds,
                samples.size() * 10);
    return 0;
}
