/*
 * Checks the paper insert for a CD case: how tracks are split over its pages, the texts on it, and
 * the PDF or printed pages that come out. Layout and texts are tested by direct calls; the rest
 * runs the whole command on a selection, with the answers to its dialogs set beforehand. The
 * result is read back with pdfinfo, pdftotext and pdftoppm, so those programs must be installed
 * where the tests run.
 */
#include "backslash_folders.h"
#include "state_fixture.h"
#include "temp_folder.h"
#include "tools/cd_insert.h"
#include "tools/insert_layout.h"
#include "tools/insert_painter.h"

#include <QImage>
#include <QPdfWriter>
#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace kavro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// A page is its face, its first track counted from 0, and the number of its tracks.
struct PagesCase {
    int tracks;
    std::vector<InsertPage> pages;
};

class InsertPagesTest : public testing::TestWithParam<PagesCase> {};

TEST_P(InsertPagesTest, TheFrontComesFirstAndTrayCardsTakeTheRest) {
    EXPECT_EQ(InsertPages(GetParam().tracks), GetParam().pages) << GetParam().tracks;
}

constexpr auto Front = InsertFace::Front;
constexpr auto Back = InsertFace::Back;

// The front takes 21 tracks and each tray card up to 50, so 72 tracks make 21 + 50 + 1 on three
// pages. A selection without tracks still gets its front.
INSTANTIATE_TEST_SUITE_P(
    Tracks, InsertPagesTest,
    testing::Values(PagesCase{0, {{Front, 0, 0}}}, PagesCase{3, {{Front, 0, 3}}},
                    PagesCase{21, {{Front, 0, 21}}}, PagesCase{22, {{Front, 0, 21}, {Back, 21, 1}}},
                    PagesCase{40, {{Front, 0, 21}, {Back, 21, 19}}},
                    PagesCase{71, {{Front, 0, 21}, {Back, 21, 50}}},
                    PagesCase{72, {{Front, 0, 21}, {Back, 21, 50}, {Back, 71, 1}}}));

TEST(InsertTexts, TotalAgainstOneCdTitleAndNames) {
    // Minutes run on past the hour: 3725 seconds are 62 * 60 + 5. A CD holds 74 * 60 = 4440
    // seconds, and exactly that much still fits; 4505 is 65 seconds over, told as 1:05.
    EXPECT_EQ(InsertTotal(3725), "Total 62:05 of 74:00");
    EXPECT_EQ(InsertTotal(4440), "Total 74:00 of 74:00");
    EXPECT_EQ(InsertTotal(4505), "Total 75:05 of 74:00, 1:05 too long");
    // The title is the file name without folder and extension, whatever the case of the extension.
    // Only the slash ends a folder; a backslash is part of the name.
    EXPECT_EQ(DefaultInsertTitle("/home/mira/lists/Road Trip.m3c"), "Road Trip");
    EXPECT_EQ(DefaultInsertTitle("/home/b\\s/MIX.M3C"), "MIX");
    EXPECT_EQ(DefaultInsertTitle("/home/mira/Rock\\Pop.m3c"), "Rock\\Pop"); // a native name
    EXPECT_EQ(DefaultInsertTitle(""), "");
    TSong song;
    // Blanks around a name are cut off. An artist of blanks alone is left out together with the
    // dash.
    song.Artist = HeapText(" Mira ");
    song.Track = HeapText("Rain Song");
    EXPECT_EQ(InsertName(song), "Mira - Rain Song");
    song.Artist = HeapText(" ");
    EXPECT_EQ(InsertName(song), "Rain Song");
    EXPECT_EQ(InsertNumber(7), "7.");
}

// The insert of a selection of tracks, written by the command and read back with poppler.
class InsertPdfTest : public StateTest {
protected:
    // Track number n lasts 179 + n seconds, so both the single times and the totals can be worked
    // out. A name, when given, serves as artist and as track on each row. The rows selected start
    // at 0, so the catalogue has to be empty before.
    void selectTracks(int count, const std::string& name = "") {
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i + 1);
            addTrack("CD" + n, "A\\" + n + ".MP3", name.empty() ? "Artist " + n : name,
                     name.empty() ? "Track " + n : name, 180 + i);
        }
        std::vector<int> rows(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            rows[static_cast<std::size_t>(i)] = i;
        selectRows(rows);
    }

    std::string writePdf(const std::string& title) {
        const std::string file = folder.file("insert.pdf");
        // The command asks for the title first and for the file second, and the answers are used
        // up in that order.
        dialogs.names = {title, file};
        SaveInsertPdf(state);
        return file;
    }

    static std::string Run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        // A program that is missing, fails or runs beyond 30 seconds is recorded as a failure, but
        // the test goes on with whatever output there is.
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            ADD_FAILURE() << program.toStdString()
                          << " failed: " << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput().toStdString();
    }

    // Each page's size in points, as pdfinfo reads it.
    static std::vector<std::string> PageSizes(const std::string& pdf) {
        // pdfinfo lists the size of each page only when a range is asked for; 99 is simply more
        // pages than the tests make.
        const std::string info =
            Run("pdfinfo", {"-f", "1", "-l", "99", QString::fromStdString(pdf)});
        std::vector<std::string> sizes;
        const std::regex size(R"(Page +\d+ size: +([0-9.]+ x [0-9.]+) pts)");
        for (auto it = std::sregex_iterator(info.begin(), info.end(), size);
             it != std::sregex_iterator(); ++it)
            sizes.push_back((*it)[1]);
        return sizes;
    }

    static std::string Text(const std::string& pdf) {
        // The layout option keeps number, name and time of a track on one line, which the patterns
        // in the tests need. The final dash sends the text to standard output.
        return Run("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    }

    TempFolder folder;
};

// 140 mm and 171 by 138 mm, in whole points: each face with 10 mm around it for the crop marks.
const std::string FrontPage = "397 x 397";
// A point is 1/72 inch: 171 / 25.4 * 72 is 484.7 and 138 / 25.4 * 72 is 391.2. The front's 140 mm
// give 396.9 in the same way.
const std::string BackPage = "485 x 391";

TEST_F(InsertPdfTest, ThreeTracksFillPartOfTheFront) {
    selectTracks(3);
    const std::string pdf = writePdf("Road Trip");
    EXPECT_THAT(PageSizes(pdf), ElementsAre(FrontPage));
    const std::string text = Text(pdf);
    EXPECT_THAT(text, HasSubstr("Road Trip"));
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(1\. +Artist 1 - Track 1 +03:00)")));
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(3\. +Artist 3 - Track 3 +03:02)")));
    // 180 + 181 + 182 seconds are 543, or 9:03.
    EXPECT_THAT(text, HasSubstr("Total 9:03 of 74:00"));
    EXPECT_THAT(text, Not(HasSubstr("continued")));
}

TEST_F(InsertPdfTest, TwentyTracksStillFitTheFront) {
    selectTracks(20);
    const std::string pdf = writePdf("Twenty");
    EXPECT_THAT(PageSizes(pdf), ElementsAre(FrontPage));
    const std::string text = Text(pdf);
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(20\. +Artist 20 - Track 20 +03:19)")));
    // 20 * 180 plus 0 to 19 makes 3790 seconds, or 63:10.
    EXPECT_THAT(text, HasSubstr("Total 63:10 of 74:00"));
}

TEST_F(InsertPdfTest, FortyTracksGoOnOnTheTrayCardWithTheTitleOnItsSpines) {
    // Forty tracks add up to 40 * 180 + 780 = 7980 seconds, which is 133:00 and so 59:00 more than
    // a CD holds. The front ends at track 21, the tray card goes on with 22.
    selectTracks(40);
    const std::string pdf = writePdf("Forty");
    EXPECT_THAT(PageSizes(pdf), ElementsAre(FrontPage, BackPage));
    const std::string front =
        Run("pdftotext", {"-layout", "-l", "1", QString::fromStdString(pdf), "-"});
    EXPECT_TRUE(std::regex_search(front, std::regex(R"(21\. +Artist 21 - Track 21)")));
    EXPECT_THAT(front, Not(HasSubstr("Track 22")));
    EXPECT_THAT(front, HasSubstr("continued on the back"));
    EXPECT_THAT(front, HasSubstr("Total 133:00 of 74:00, 59:00 too long"));
    // Reads from page 2 on. Spine text need not come out as one word, so the title Forty is
    // counted by its capital F, a letter the track lines do not have.
    const std::string back =
        Run("pdftotext", {"-layout", "-f", "2", QString::fromStdString(pdf), "-"});
    EXPECT_TRUE(std::regex_search(back, std::regex(R"(22\. +Artist 22 - Track 22)")));
    EXPECT_TRUE(std::regex_search(back, std::regex(R"(40\. +Artist 40 - Track 40)")));
    // Both spines carry the title.
    EXPECT_EQ(std::count(back.begin(), back.end(), 'F'), 2) << back;
}

TEST_F(InsertPdfTest, NamesTooLongForALineEndInAnEllipsis) {
    // 200 letters, used for both artist and track, so the line is cut within the artist.
    const std::string name = "Long" + std::string(196, 'o');
    selectTracks(2, name);
    const std::string text = Text(writePdf(std::string(200, 'T')));
    EXPECT_THAT(text, Not(HasSubstr(name)));
    // The three bytes are the ellipsis in UTF-8. The play time must still follow it: the name
    // gives way, not the time. The pattern is no raw string because it needs the hex escapes, so
    // its own backslashes are doubled.
    EXPECT_TRUE(std::regex_search(text, std::regex("1\\. +Longo+\xE2\x80\xA6 +03:00"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("TTTT+\xE2\x80\xA6")));
}

TEST_F(InsertPdfTest, PagesTurnIntoPicturesWithTheirTextAndMarks) {
    selectTracks(40);
    const std::string pdf = writePdf("Pictures");
    // At 50 dots an inch the front is about 276 pixels wide, 397 * 50 / 72, enough to tell ink
    // from paper. pdftoppm adds the page number to the name given.
    Run("pdftoppm", {"-r", "50", "-png", QString::fromStdString(pdf),
                     QString::fromStdString(folder.file("page"))});
    for (const char* page : {"page-1.png", "page-2.png"}) {
        const QImage image(QString::fromStdString(folder.file(page)));
        ASSERT_FALSE(image.isNull()) << page;
        // Counts the pixels darker than middle grey; a page without visible text or lines would
        // stay near 0.
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(dark, 200) << page;
        // The corners outside the crop marks stay blank.
        EXPECT_EQ(qGray(image.pixel(1, 1)), 255) << page;
    }
}

TEST_F(InsertPdfTest, TheTitleOffersTheSelectionFilesName) {
    selectTracks(1);
    state.SelectionFileName = "/home/mira/Road Trip.m3c";
    // The empty second answer stands for a file dialog that was cancelled, so no PDF may be
    // written.
    dialogs.names = {"Road/Trip", std::nullopt};
    SaveInsertPdf(state);
    EXPECT_THAT(dialogs.inputInitials, ElementsAre("Road Trip"));
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].initialFolder, "/home/mira/");
    // The offered file name comes from the title as typed, not from the selection's file: the
    // slash in it turns into a hyphen.
    EXPECT_EQ(dialogs.fileRequests[0].initialName, "Road-Trip.pdf");
    EXPECT_TRUE(dialogs.fileRequests[0].askOverwrite);
    EXPECT_FALSE(std::filesystem::exists(folder.file("insert.pdf")));
}

// The offered name is the title without what a file dialog splits names at or takes as a
// folder; the chosen name is a native path, written exactly there.
TEST_F(InsertPdfTest, TheOfferedNameIsSafeAndTheChosenOneUsedAsGiven) {
    // Quotes are dropped, slashes and backslashes become hyphens, and line breaks and tabs become
    // blanks. When nothing is left, a fixed name is offered.
    const std::pair<std::string, std::string> names[] = {
        {"Best \"of\"", "Best of.pdf"},      {"\"a\" \"b\"", "a b.pdf"},
        {"Road/Trip\\2", "Road-Trip-2.pdf"}, {"line\nbreak\ttab", "line break tab.pdf"},
        {" \"\" ", "CD insert.pdf"},         {"", "CD insert.pdf"},
    };
    for (const auto& [title, offered] : names)
        EXPECT_EQ(InsertFileName(title), offered) << title;

    selectTracks(1);
    const BackslashFolders folders(folder, "x.pdf");
    dialogs.names = {"Best \"of\"", folders.native};
    SaveInsertPdf(state);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].initialName, "Best of.pdf");
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the file begins with the mark of a PDF.
    EXPECT_EQ(TempFolder::read(folders.native).rfind("%PDF", 0), 0u);
    EXPECT_TRUE(folders.unrelatedUntouched());
}

// No answers are waiting here, so the message has to come before a title or a file is asked for.
TEST_F(InsertPdfTest, AnEmptySelectionIsOnlyTold) {
    SaveInsertPdf(state);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "The selection is empty: there is nothing to print.");
}

TEST_F(InsertPdfTest, PrintingDrawsTheFacesOnThePrinterChosen) {
    selectTracks(40);
    const std::string file = folder.file("printed.pdf");
    // Printing asks for a title but for no file, so one answer is enough.
    dialogs.names = {"Printed"};
    // Stands in for the printer dialog: it gets the drawing routine, runs it on a device of its
    // own and reports success.
    dialogs.printer = [&](const std::function<void(QPagedPaintDevice&)>& paint) {
        QPdfWriter printer(QString::fromStdString(file)); // A4, as a printer's paper
        paint(printer);
        return true;
    };
    PrintInsert(state, dialogs);
    EXPECT_EQ(dialogs.asked.back().text, "Printed");
    const std::vector<std::string> sizes = PageSizes(file);
    ASSERT_EQ(sizes.size(), 2u);
    // On a printer the paper sets the page size, so both faces come out on equal sheets, unlike
    // the saved PDF, whose pages differ with the face.
    EXPECT_EQ(sizes[0], sizes[1]);
    EXPECT_THAT(Text(file), HasSubstr("40. Artist 40 - Track 40"));
}

} // namespace
} // namespace kavro
