// Loads, sorts and writes a generated catalogue (200,000 tracks, or the count given) and compares
// each step with `LC_ALL=C sort -f` on the same data in the same run. Memory is the process's own
// resident memory, peak and held, against the size of the file.
#include "catalog/core/app_state.h"
#include "catalog/core/catalogue_file.h"
#include "catalog/core/ordering.h"
#include "catalog/core/user_dialogs.h"
#include "commands/catalogue_load.h"
#include "commands/catalogue_tracks.h"
#include "generated_catalogue.h"
#include "platform/memory.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <type_traits>

namespace {

using Clock = std::chrono::steady_clock;

class SilentDialogs : public kavro::UserDialogs {
public:
    kavro::DialogResult messageBox(const std::string&, kavro::MessageKind,
                                   kavro::DialogButtons) override {
        return kavro::ResultOK;
    }
    kavro::DialogResult messageDialog(const std::string&, kavro::DialogKind, kavro::DialogButtons,
                                      kavro::DialogButton, int) override {
        return kavro::ResultCancel;
    }
    kavro::DialogResult askForFile(const std::string&, const std::function<bool()>&) override {
        return kavro::ResultCancel;
    }
    void errorBox(const std::string&) override {}
    std::optional<std::string> openFileName(const kavro::FileDialogRequest&) override { return {}; }
    std::optional<std::string> saveFileName(const kavro::FileDialogRequest&) override { return {}; }
    std::optional<std::string> inputText(const std::string&, const std::string&,
                                         const std::string&) override {
        return {};
    }
};

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr int Rounds = 5;

// The best of a few rounds, so that other work on the machine counts as little as possible.
// A step may answer the seconds of the part of it that counts.
template <typename Step> double Timed(Step step) {
    double best = 1e9;
    for (int round = 0; round < Rounds; ++round) {
        const auto start = Clock::now();
        if constexpr (std::is_same_v<decltype(step()), double>)
            best = std::min(best, step());
        else {
            step();
            best = std::min(best, Seconds(start));
        }
    }
    return best;
}

double SortBaseline(const std::string& file) {
    const std::string command = "LC_ALL=C sort -f '" + file + "' > /dev/null";
    return Timed([&] {
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "sort failed\n");
    });
}

// Resident memory of this process from /proc/self/status, in bytes: "VmRSS" now, "VmHWM" its peak.
std::size_t Resident(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string wanted = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(wanted))
            return std::stoull(line.substr(wanted.size())) * 1024;
    return 0;
}

// Starts a new peak from the memory resident now.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Peak and held resident memory of a step.
struct Memory {
    std::size_t peak;
    std::size_t held;
};

template <typename Step> Memory Measured(Step step) {
    ResetPeak();
    step();
    return {Resident("VmHWM"), Resident("VmRSS")};
}

// Resident memory of the whole process, and its growth since before the first load.
void PrintMemory(const char* step, std::size_t bytes, std::size_t before, std::size_t fileSize,
                 const char* target) {
    const std::size_t grown = bytes > before ? bytes - before : 0;
    std::printf("%-34s %8.1f MB   ratio to file size %5.2f%-16s above start %6.1f MB  %5.2f\n",
                step, bytes / 1e6, double(bytes) / double(fileSize), target, grown / 1e6,
                double(grown) / double(fileSize));
}

} // namespace

int main(int argc, char** argv) {
    kavro::KeepLargeBlocksApart(); // as the program does
    QCoreApplication app(argc, argv);
    // catalogue_bench --write FILE TRACKS only writes the generated catalogue, for the window's
    // benchmark.
    if (argc == 4 && std::string(argv[1]) == "--write") {
        kavro::bench::GenerateCatalogue(argv[2], std::atoi(argv[3]));
        return 0;
    }
    const int tracks = argc > 1 ? std::atoi(argv[1]) : 200000;
    const auto folder = std::filesystem::temp_directory_path() / "kavro-catalogue-bench";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "bench.lst").string();
    const std::string written = (folder / "written.lst").string();
    kavro::bench::GenerateCatalogue(file, tracks);
    const auto fileSize = std::filesystem::file_size(file);

    SilentDialogs dialogs;
    kavro::AppState state(dialogs);
    state.CatalogueFileName = file;
    // The first load and save of the run, as a user meets them.
    const std::size_t before = Resident("VmRSS");
    // Loaded means with the key index, which a large catalogue makes beside the window.
    auto loadWhole = [&] {
        kavro::LoadCatalogue(state);
        state.catalogue.keys();
    };
    const Memory loaded = Measured(loadWhole);
    const Memory saved = Measured([&] { kavro::WriteCatalogue(state, written); });
    // Each later round first empties the catalogue, as loading another file does.
    const double load = Timed(loadWhole);
    // Until the rows can be shown, the key index still being made.
    const double shown = Timed([&] {
        state.catalogue.keys();
        const auto start = Clock::now();
        kavro::LoadCatalogue(state);
        return Seconds(start);
    });
    const double write = Timed([&] { kavro::WriteCatalogue(state, written); });
    const double baseline = SortBaseline(file);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const std::size_t sortPeak = std::size_t(children.ru_maxrss) * 1024;
    // A catalogue the program wrote itself lists its tracks by artist already.
    state.CatalogueFileName = written;
    const double loadWritten = Timed(loadWhole);
    const double writtenBaseline = SortBaseline(written);

    std::printf("catalogue of %d tracks, file %.1f MB\n", state.all.count(), fileSize / 1e6);
    std::printf("%-34s %8.3f s   ratio to sort -f %5.2f (target <= 1.0)\n",
                "load of the generated file:", shown, shown / baseline);
    std::printf("%-34s %8.3f s   ratio to sort -f %5.2f\n", "  and its key index made:", load,
                load / baseline);
    std::printf("%-34s %8.3f s   ratio to sort -f %5.2f (target <= 2)\n", "write:", write,
                write / baseline);
    std::printf("%-34s %8.3f s   ratio to sort -f %5.2f of it (%.3f s) (target <= 2)\n",
                "load of the file as written:", loadWritten, loadWritten / writtenBaseline,
                writtenBaseline);
    std::printf("%-34s %8.3f s\n", "LC_ALL=C sort -f of the file:", baseline);
    PrintMemory("resident before loading:", before, before, fileSize, "");
    PrintMemory("peak during load:", loaded.peak, before, fileSize, " (target <= 1.5)");
    PrintMemory("held after load:", loaded.held, before, fileSize, " (target <= 1)");
    PrintMemory("peak during save:", saved.peak, before, fileSize, " (target <= 1.5)");
    PrintMemory("held after save:", saved.held, before, fileSize, "");
    std::printf("%-34s %8.1f MB   ratio to file size %5.2f\n",
                "peak of sort -f of the file:", sortPeak / 1e6,
                double(sortPeak) / double(fileSize));

    // Each order's keys go through sort -f as the baseline of a re-sort.
    struct Order {
        const char* name;
        kavro::Order order;
    } orders[] = {{"artist", kavro::ByArtist},
                  {"album & track", kavro::ByAlbumTrack},
                  {"CD", kavro::ByCD},
                  {"play time", kavro::ByPlayTime}};
    for (const Order& order : orders) {
        const std::string keys = (folder / "keys.txt").string();
        {
            std::ofstream out(keys, std::ios::binary);
            for (const kavro::TSong* song : state.all.songs()) {
                switch (order.order) {
                case kavro::ByArtist:
                    out << kavro::NameKey(*song) << song->CDID.view() << '\n';
                    break;
                case kavro::ByAlbumTrack:
                    out << song->Track.view().substr(0, 40) << song->CDID.view() << '\n';
                    break;
                case kavro::ByCD:
                    out << song->CDID.view() << kavro::NameKey(*song) << '\n';
                    break;
                default:
                    out << song->PlayTime.view() << kavro::NameKey(*song) << '\n';
                }
            }
        }
        const double resort = Timed([&] {
            state.CurrentOrder = kavro::NoOrder;
            kavro::SortCatalogue(state, order.order);
        });
        const double keysBaseline = SortBaseline(keys);
        std::printf(
            "re-sort by %-23s %8.3f s   sort -f of its keys %6.3f s   ratio %5.2f (target <= 2)\n",
            (std::string(order.name) + ":").c_str(), resort, keysBaseline, resort / keysBaseline);
    }
    const double reversed = Timed([&] { kavro::ReverseOrder(state); });
    std::printf("(times are the best of %d rounds)\n", Rounds);
    std::printf("%-34s %8.3f s\n", "Reversed:", reversed);
    std::filesystem::remove_all(folder);
    kavro::ClearCatalogue(state);
    return 0;
}
