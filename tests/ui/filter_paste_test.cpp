// A text pasted into the filter box of a catalogue of a million tracks: the rows are looked for
// away from the window's thread, which goes on answering its events meanwhile.
#include "commands/catalogue_load.h"
#include "event_loop_gaps.h"
#include "generated_catalogue.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"
#include "tools/catalogue_filter.h"
#include "tools/filter_index.h"
#include "tools/filter_scan.h"
#include "ui/main/main_form.h"
#include "ui/tools/filter_box.h"
#include "window_parts.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <chrono>

namespace kavro {
namespace {

using Clock = std::chrono::steady_clock;

// Well above what the benchmark measures (a few milliseconds), so that a loaded machine does
// not fail it; a user waits that long for an answer at most.
constexpr double AnswerWithinMs = 1000;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TEST(FilterPasteTest, APasteOfThousandsOfWordsIntoAMillionTracksLeavesTheWindowAnswering) {
    TempFolder folder;
    const std::string file = folder.file("million.lst");
    bench::GenerateCatalogue(file, 1000000, 20);
    ScriptedDialogs dialogs;
    TMainForm form({file}, &dialogs);
    form.show();
    LoadCatalogue(form.state());
    ASSERT_EQ(form.state().all.count(), 1000000);
    Part<QAction>(form, "filterAction")->trigger();
    auto* box = Part<TFilterBox>(form, "FilterBox");

    // Letters that repeat; then mostly different words, pasted over them.
    for (const int longest : {1, 6}) {
        const std::string text = bench::PastedWords(5000, longest);
        QApplication::clipboard()->setText(QString::fromStdString(text));
        box->selectAll();
        EventLoopGaps gaps;
        gaps.start();
        auto start = Clock::now();
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(box, &paste);
        EXPECT_LT(MillisecondsSince(start), AnswerWithinMs) << "the paste itself, " << longest;
        // A key typed while the rows are looked for is answered too.
        start = Clock::now();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QApplication::sendEvent(box, &end);
        EXPECT_LT(MillisecondsSince(start), AnswerWithinMs) << "a key after it, " << longest;
        QDeadlineTimer deadline(120000);
        while (form.filter().busy() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        ASSERT_FALSE(form.filter().busy());
        EXPECT_LT(gaps.stop(), AnswerWithinMs) << "events left waiting, " << longest;
        // The rows shown are those that hold every word.
        EXPECT_EQ(box->text().toStdString(), text);
        const std::vector<std::uint32_t> holding =
            ScanMatching(form.state().all.songs(), FilterWords(text));
        ASSERT_EQ(static_cast<std::size_t>(form.filter().shown().count()), holding.size());
        for (std::size_t n = 0; n < holding.size(); ++n)
            ASSERT_EQ(form.filter().shown().song(static_cast<int>(n)),
                      form.state().all.song(static_cast<int>(holding[n])));
    }
}

} // namespace
} // namespace kavro
