// The tools on a generated catalogue (1,000,000 tracks, or the count given, one in 20 a copy of
// another on a compilation CD), in the program's own window: the first keystroke of a filter
// right after loading, while the index is still being made, and each keystroke of a filter
// typed into the filter box once it is made, measured on the window's thread from the key to
// the rows painted, next to `grep -i -F` of the word through the catalogue file; texts of 5,000
// words pasted into the box, with the longest time the window's thread left its events waiting
// until their rows were shown; and finding the duplicates across CDs, next to
// `sort -f | uniq -d -i` of the tracks' folded names. Memory is the process's resident memory
// with the window, the catalogue and the filter's index, against the file.
#include "catalog/core/app_state.h"
#include "commands/catalogue_load.h"
#include "event_loop_gaps.h"
#include "generated_catalogue.h"
#include "platform/memory.h"
#include "scripted_dialogs.h"
#include "tools/catalogue_filter.h"
#include "tools/duplicate_list.h"
#include "tools/duplicates.h"
#include "ui/controls/tab_list_box.h"
#include "ui/main/main_form.h"
#include "ui/tools/filter_box.h"
#include "window_parts.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::size_t Resident() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stoull(line.substr(6)) * 1024;
    return 0;
}

double TimedCommand(const std::string& command) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "failed: %s\n", command.c_str());
    return Milliseconds(start);
}

struct Typed {
    std::string text;
    double shown;   // the key handled and the list painted with its first rows
    double laidOut; // every row laid out, so the list scrolls through all of them
    int rows;
    double held; // the longest the window's thread left its events waiting meanwhile
};

// One key typed into the focused filter box, until the catalogue list has painted its rows,
// and until it has laid out the last one.
Typed Keystroke(kavro::TMainForm& form, Qt::Key key, const QString& text,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    auto* box = kavro::Part<kavro::TFilterBox>(form, "FilterBox");
    auto* rows = kavro::Part<kavro::TTabListBox>(form, "all");
    kavro::EventLoopGaps gaps;
    gaps.start();
    const auto start = Clock::now();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(box, &press);
    QApplication::processEvents();
    // The rows are looked for on another thread; the window's thread answers its events.
    while (form.filter().busy())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    rows->viewport()->repaint();
    const double shown = Milliseconds(start);
    const double held = gaps.stop();
    const kavro::TrackRows& list = *rows->list();
    while (list.count() > 0 && rows->visualRect(list.index(list.count() - 1)).isEmpty())
        QApplication::processEvents();
    return {box->text().toStdString(), shown, Milliseconds(start), list.count(), held};
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    kavro::KeepLargeBlocksApart(); // as the program does
    QApplication app(argc, argv);
    const int tracks = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const auto folder = std::filesystem::temp_directory_path() / "kavro-tools-bench";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "bench.lst").string();
    kavro::bench::GenerateCatalogue(file, tracks, 20);
    const auto fileSize = std::filesystem::file_size(file);

    kavro::ScriptedDialogs dialogs;
    const std::size_t before = Resident();
    kavro::TMainForm form({file}, &dialogs);
    form.show();
    QApplication::processEvents();
    const std::size_t window = Resident();
    auto start = Clock::now();
    kavro::LoadCatalogue(form.state());
    QApplication::processEvents();
    const double load = Milliseconds(start);
    const std::size_t loaded = Resident();

    // The index is made in the background right after loading; the first key does not wait.
    kavro::Part<QAction>(form, "filterAction")->trigger();
    QApplication::processEvents();
    const bool firstIndexed = form.filter().indexed();
    const Typed first = Keystroke(form, Qt::Key_K, "k");
    Keystroke(form, Qt::Key_Escape, "");
    while (!form.filter().indexed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double madeAfter = Milliseconds(start);
    const std::size_t indexed = Resident();
    kavro::Part<QAction>(form, "filterAction")->trigger();

    // Words of the generated names, typed, mistyped and taken back as users do.
    std::vector<Typed> typed;
    const std::string keys = "karo mi\b\bne\b\b\b\b\b\b\bsu ti\b\b\b\b\ba";
    for (const char c : keys) {
        const bool back = c == '\b';
        const Qt::Key key = back       ? Qt::Key_Backspace
                            : c == ' ' ? Qt::Key_Space
                                       : static_cast<Qt::Key>(Qt::Key_A + (c - 'a'));
        typed.push_back(Keystroke(form, key, back ? QString() : QString(QChar(c))));
    }
    const double grep = TimedCommand("LC_ALL=C grep -i -F -c 'karo' '" + file + "' > /dev/null");

    std::printf("catalogue of %d tracks, file %.1f MB, loaded in %.0f ms\n",
                form.state().all.count(), fileSize / 1e6, load);
    std::printf("first keystroke after loading:   %8.1f ms to rows painted (target <= 100), "
                "%d rows, window's thread held %.1f ms, %s\n",
                first.shown, first.rows, first.held,
                firstIndexed ? "index made already" : "names read row by row");
    std::printf("index made in the background:    %8.0f ms from the start of the load (%.1f MB)\n",
                madeAfter, form.filter().indexBytes() / 1e6);
    std::printf("  %-14s %8s %12s %9s %9s\n", "text", "shown", "all laid out", "rows", "held");
    std::vector<double> shown, laidOut;
    for (const Typed& t : typed) {
        std::printf("  %-14s %8.1f ms %9.1f ms %9d %6.1f ms\n", ("\"" + t.text + "\"").c_str(),
                    t.shown, t.laidOut, t.rows, t.held);
        shown.push_back(t.shown);
        laidOut.push_back(t.laidOut);
    }
    std::sort(shown.begin(), shown.end());
    std::sort(laidOut.begin(), laidOut.end());
    std::printf("keystroke to rows painted:       %8.1f ms worst, %.1f ms median (target <= 25)\n",
                shown.back(), shown[shown.size() / 2]);
    std::printf("keystroke to every row laid out: %8.1f ms worst, %.1f ms median\n", laidOut.back(),
                laidOut[laidOut.size() / 2]);
    std::printf("grep -i -F of one word:          %8.1f ms (the file read once, no window)\n",
                grep);

    // Texts pasted over the filter's text: 5,000 letters (10,000 characters), then 5,000 words
    // of up to six letters, mostly different.
    for (const int longest : {1, 6}) {
        Keystroke(form, Qt::Key_Escape, "");
        kavro::Part<QAction>(form, "filterAction")->trigger();
        const std::string text = kavro::bench::PastedWords(5000, longest);
        QApplication::clipboard()->setText(QString::fromStdString(text));
        const Typed pasted = Keystroke(form, Qt::Key_V, "", Qt::ControlModifier);
        std::printf("paste of 5,000 words, %6zu characters: %8.1f ms to rows painted, %d rows, "
                    "window's thread held at most %.1f ms (target <= 100)\n",
                    text.size(), pasted.shown, pasted.rows, pasted.held);
    }

    // Duplicates: the search alone, then the window from the menu to its groups shown.
    double search = 1e9;
    std::size_t groups = 0;
    for (int round = 0; round < 3; ++round) {
        start = Clock::now();
        groups = kavro::FindDuplicates(form.state().all.songs()).size();
        search = std::min(search, Milliseconds(start));
    }
    start = Clock::now();
    form.showDuplicates();
    QApplication::processEvents();
    const double windowShown = Milliseconds(start);
    {
        std::ofstream keysFile(folder / "names.txt", std::ios::binary);
        for (const kavro::TSong* song : form.state().all.songs())
            keysFile << kavro::DuplicateName(song->Artist.view()) << '\t'
                     << kavro::DuplicateName(song->Track.view()) << '\n';
    }
    const double uniq = TimedCommand("LC_ALL=C sort -f '" + (folder / "names.txt").string() +
                                     "' | uniq -d -i | wc -l > /dev/null");
    std::printf("find duplicates:                 %8.1f ms, %zu groups (target <= 2000)\n", search,
                groups);
    std::printf("  from the menu to groups shown: %8.1f ms, %s\n", windowShown,
                form.duplicates().summary().c_str());
    std::printf("sort -f | uniq -d -i of names:   %8.1f ms (names written beforehand)\n", uniq);

    // The catalogue's own targets count what it holds, not the window's libraries.
    auto memory = [&](const char* what, std::size_t bytes, const char* target) {
        const std::size_t grown = bytes > window ? bytes - window : 0;
        std::printf("%-32s %8.1f MB  above the window %6.1f MB, ratio to file size %5.2f%s\n", what,
                    bytes / 1e6, grown / 1e6, double(grown) / double(fileSize), target);
    };
    memory("resident before the window:", before, "");
    memory("with the window:", window, "");
    memory("after loading:", loaded, " (target <= 1)");
    memory("with the filter's index:", indexed, " (target <= 1)");
    std::filesystem::remove_all(folder);
    return 0;
}
