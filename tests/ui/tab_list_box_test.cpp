/*
 * Checks a list control whose rows are split into columns by tabs, together with the header above
 * it and the functions that cut and fit the row text. The fixture puts header and list in one
 * window and gives the list a model of pointers to songs, so a test changes the model, resizes or
 * sends events, then reads geometry, model state or rendered pixels. Column boundaries are kept as
 * whole percentages of the list's width, and many expected numbers follow from turning pixels into
 * percentages and back. Tests that need real geometry show the window first, and process events
 * before they measure deferred layout or painting.
 */
#include "catalog/core/song.h"
#include "catalog/core/track_list.h"
#include "ui/controls/tab_header.h"
#include "ui/controls/tab_list_box.h"
#include "ui/controls/tab_row_delegate.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace kavro {
namespace {

using testing::ElementsAre;

// Rows shown by the tests are the tracks' Artist field; every row text made is counted.
int rowTextsMade = 0;
// The model calls this for each row text it makes, so the counter tells how much work a paint
// caused. It is shared by the tests of this file and must be set to 0 right before the step being
// measured.
std::string WholeRow(const TSong& song) {
    ++rowTextsMade;
    return song.Artist.str();
}

// The first three sections end at 236, 703 and 716 pixels, so in a list 528 wide the second
// boundary already lies beyond the right edge.
const QList<TabSection> CatalogueSections = {
    {"Album ", 236}, {"Pejac - Pesna", 467}, {"Time", 13}, {"CD", 17}};
// The first three sections end at 49, 485 and 548 pixels: too wide for a list of 392, but with
// room to spare at 1000.
const QList<TabSection> SelectionSections = {
    {"#", 49}, {"Pejac. - Album - Pesna", 436}, {"Time", 63}, {"CD", 55}};

// Counts the events of one type that reach an object. Make it after the window is shown, or the
// events of the first show are counted too.
class Counter : public QObject {
public:
    Counter(QObject* watched, QEvent::Type type) : type_(type) {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_)
            ++count;
        // False lets the event go on to the watched object, so counting doesn't change what the
        // control does.
        return false;
    }

private:
    QEvent::Type type_;
};

class TabListBoxTest : public testing::Test {
protected:
    // Header and list are children of the window and exist before this body runs, so they inherit
    // the font set on the window. The list has its model and font before its rows are fitted.
    // Header and list start with equal width, and no header is attached yet: a test gives the
    // header its sections first and then calls SetHeader.
    TabListBoxTest() {
        QFont font = window.font();
        font.setPixelSize(16);
        font.setStyleStrategy(QFont::NoAntialias); // exact colours in rendered rows
        window.setFont(font);
        window.resize(1200, 400);
        header->setGeometry(0, 0, 528, 25);
        list->setGeometry(0, 25, 528, 300);
        list->setList(&rows);
        list->FitRowsToFont();
    }

    // Each text becomes the Artist of a new song, which the row function returns unchanged, tabs
    // and tildes included. The model gets a pointer to the song, not the text.
    void addRows(const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            songs.emplace_back().Artist = HeapText(text);
            rows.append(&songs.back());
        }
    }

    void showWindow() {
        window.show();
        QApplication::processEvents();
    }

    // Copies the first four boundaries, in per cent of the list's width, into an array that can be
    // compared in one step and kept while the list changes.
    std::array<int, 4> firstTabs() const {
        const auto& tabs = list->Tabs();
        return {tabs[0], tabs[1], tabs[2], tabs[3]};
    }

    std::vector<int> sectionWidths() const {
        std::vector<int> widths;
        for (int i = 0; i < header->count(); ++i)
            widths.push_back(header->sectionWidth(i));
        return widths;
    }

    // The rectangle is in viewport coordinates, which are also those of the image made by
    // renderRows, so it can be used to address pixels directly.
    QRect rowRect(int row) const { return list->visualRect(rows.index(row, 0)); }

    QImage renderRows() const { return list->viewport()->grab().toImage(); }

    // Pixels of one colour within a horizontal band of viewport x coordinates of a row.
    int pixelsOf(const QImage& image, int row, QColor colour, int left = 0, int right = -1) const {
        // The band runs from left up to but not including right, and a negative right means up to
        // the row's edge. Only exact colour matches count, which is why the fixture turns font
        // smoothing off.
        const QRect r = rowRect(row);
        if (right < 0)
            right = r.right() + 1;
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = left; x < right; ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    }

    QColor colour(QPalette::ColorRole role) const { return list->palette().color(role); }

    // A deque keeps its elements in place when it grows at the end, so the pointers held by the
    // model stay valid; a vector could move the songs. The order of these members matters too: the
    // window goes first at destruction and takes the list with it, then the model, then the songs.
    std::deque<TSong> songs;
    TrackList rows{&WholeRow};
    QWidget window;
    TTabHeader* header = new TTabHeader(&window);
    TTabListBox* list = new TTabListBox(&window);
};

// The width applies to both header and list, and tabs holds the expected boundaries in per cent,
// counted from the left edge rather than from the previous boundary.
struct BoundaryCase {
    const char* name;
    QList<TabSection> sections;
    int width;
    std::array<int, 4> tabs;
};

// GoogleTest finds this by its argument type and prints the case name in failures instead of the
// raw bytes of the struct.
void PrintTo(const BoundaryCase& c, std::ostream* os) {
    *os << c.name;
}

class BoundaryTest : public TabListBoxTest, public testing::WithParamInterface<BoundaryCase> {};

TEST_P(BoundaryTest, SharesComeFromTheHeaderSections) {
    const BoundaryCase& c = GetParam();
    // Sections and widths are settled before SetHeader, because the shares are worked out from
    // what the header shows at that moment.
    header->setSections(c.sections);
    header->resize(c.width, 25);
    list->resize(c.width, 300);
    list->SetHeader(header);
    EXPECT_EQ(firstTabs(), c.tabs);
}

// Each boundary is the running sum of section widths over the list's width. For the catalogue,
// 236, 703 and 716 of 528 give 44.7, 133.1 and 135.6 per cent, so 45, 133 and 136. In the wide
// case 485 of 1000 is 48.5 per cent, which goes to the even 48.
INSTANTIATE_TEST_SUITE_P(DesignHeaders, BoundaryTest,
                         testing::Values(
                             // The last section is 528 - 716 wide, so it keeps its boundary of 0.
                             BoundaryCase{"catalogue", CatalogueSections, 528, {45, 133, 136, 0}},
                             // 49 / 392 is 12.5 per cent, which rounds to the even 12.
                             BoundaryCase{"selection", SelectionSections, 392, {12, 124, 140, 0}},
                             // Room for all four: the last section ends at the list's edge.
                             BoundaryCase{"wide", SelectionSections, 1000, {5, 48, 55, 100}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TabListBoxTest, ColumnsAreClippedThreePixelsBeforeTheirBoundary) {
    header->setSections(CatalogueSections);
    list->SetHeader(header);
    // Eighty wide letters are far more than either column can hold, so text is sure to reach the
    // clipping edge of the first column.
    addRows({std::string(80, 'M') + "\t" + std::string(80, 'M')});
    showWindow();
    const QImage image = renderRows();
    const int offset = list->viewport()->x(); // boundaries are measured from the control's edge
    const QColor text = colour(QPalette::Text);
    // 45 per cent of 528 is 237.6, so the boundary lies at 238 and the text must stop three pixels
    // before it, at 235.
    EXPECT_EQ(list->columnRight(1, 0, 0) + offset, 235);
    // The cut text ends in an ellipsis (smoothed dots) within a letter's width of the boundary.
    const QColor base = colour(QPalette::Base);
    const QRect row = rowRect(0);
    const int letter = QFontMetrics(list->font()).horizontalAdvance('M');
    int ink = 0;
    // Compares with the background instead of the text colour, since the smoothed dots may hold no
    // pixel of the pure text colour.
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = 235 - offset - letter - 2; x < 235 - offset; ++x)
            ink += image.pixelColor(x, y) != base;
    EXPECT_GT(ink, 0);
    // Pixels 235 to 238 form the gap between the columns and must be free of text. The second
    // column starts at 239, so its first letter has to leave ink within the next eight pixels.
    EXPECT_EQ(pixelsOf(image, 0, text, 235 - offset, 239 - offset), 0);
    EXPECT_GT(pixelsOf(image, 0, text, 239 - offset, 247 - offset), 0);
}

TEST_F(TabListBoxTest, ChangingTheWidthKeepsTheSharesAndTheHeaderFollows) {
    header->setSections(CatalogueSections);
    list->SetHeader(header);
    list->resize(1056, 300);
    QApplication::sendPostedEvents();
    showWindow();
    EXPECT_EQ(header->width(), 1056);
    // 45, 133 and 136 per cent of 1056 are 475.2, 1404.48 and 1436.16.
    EXPECT_THAT(sectionWidths(), ElementsAre(475, 929, 32, 1056 - 1436));
    EXPECT_EQ(firstTabs(), (std::array<int, 4>{45, 133, 136, 0}));
    list->resize(264, 300);
    QApplication::processEvents();
    EXPECT_EQ(header->width(), 264);
    // 118.8, 351.12, 359.04
    EXPECT_THAT(sectionWidths(), ElementsAre(119, 232, 8, 264 - 359));
    EXPECT_EQ(firstTabs(), (std::array<int, 4>{45, 133, 136, 0}));
}

TEST_F(TabListBoxTest, ShowingAListOfUnchangedWidthKeepsTheDesignSections) {
    header->setSections(CatalogueSections);
    list->SetHeader(header);
    showWindow();
    // The sections must not be recomputed from the rounded shares here: 45 per cent of 528 would
    // make the first one 238 instead of 236.
    EXPECT_THAT(sectionWidths(), ElementsAre(236, 467, 13, 528 - 716));
}

TEST_F(TabListBoxTest, SameBoundsAgainNeitherResizesTheHeaderNorRepaints) {
    header->setSections(CatalogueSections);
    list->SetHeader(header);
    addRows({"a\tb", "c\td"});
    showWindow();
    // Both counters start after the window is shown and its events are processed, so they see only
    // what the two setGeometry calls below cause.
    Counter paints(list->viewport(), QEvent::Paint);
    Counter headerResizes(header, QEvent::Resize);
    list->setGeometry(list->geometry());
    QApplication::processEvents();
    EXPECT_EQ(paints.count, 0);
    EXPECT_EQ(headerResizes.count, 0);
    // Ten pixels more is a real change. It proves that the counters work and that the header is
    // resized once, not repeatedly.
    list->setGeometry(list->geometry().adjusted(0, 0, 10, 0));
    QApplication::processEvents();
    EXPECT_GT(paints.count, 0);
    EXPECT_EQ(headerResizes.count, 1);
}

TEST_F(TabListBoxTest, DividerDragTakesTheSharesAgain) {
    header->setSections(CatalogueSections);
    list->SetHeader(header);
    showWindow();
    // The header is a scroll area, so mouse events have to go to its viewport, with positions in
    // viewport coordinates.
    const auto mouse = [this](QEvent::Type type, int x, Qt::MouseButtons held) {
        const QPointF pos(x, 10);
        QMouseEvent event(type, pos, header->viewport()->mapToGlobal(pos), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &event);
    };
    // The press lands on the divider between the first two sections, at 236. Moving to 200 takes
    // 36 pixels from the first section, and the following ones keep their widths but shift left.
    mouse(QEvent::MouseButtonPress, header->sectionPosition(1), Qt::LeftButton);
    mouse(QEvent::MouseMove, 220, Qt::LeftButton);
    mouse(QEvent::MouseMove, 200, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 200, Qt::NoButton);
    ASSERT_EQ(header->sectionWidth(0), 200);
    // 200, 667 and 680 pixels of 528
    EXPECT_EQ(firstTabs(), (std::array<int, 4>{38, 126, 129, 0}));

    // Widths the program sets are no drags.
    header->setSectionWidth(0, 100);
    EXPECT_EQ(firstTabs(), (std::array<int, 4>{38, 126, 129, 0}));
}

// A fitted column is drawn wide enough for its text, its header section with it, but its share
// stays: the next boundary keeps its place, and once the list is wide enough again, or the text
// narrower, the column is at its share again.
TEST_F(TabListBoxTest, FitColumnWidensOnlyWhatIsTooNarrowAndKeepsTheShares) {
    // At a width of 392 the shares are 12, 124, 140 and 0 per cent. Sections and width are set
    // before SetHeader, so the header still shows its 49 pixels and not yet the 47 that 12 per
    // cent gives.
    header->setSections(SelectionSections);
    list->resize(392, 300);
    list->SetHeader(header);
    showWindow();
    const std::array<int, 4> shares = firstTabs();
    list->FitColumn(1, 20); // 49 pixels leave room for 20: the header stays as it is
    EXPECT_EQ(header->sectionWidth(0), 49);
    const int secondEdge = 486; // the second boundary's share, 124 % of 392 pixels
    for (const int text : {46, 47, 61, 100}) {
        list->FitColumn(1, text);
        EXPECT_GE(list->columnRight(1, 0, 0), text) << text;
        EXPECT_LE(list->columnRight(1, 0, 0), text + 5) << text; // no wider than it needs
        // The column's right edge is where its text is clipped, in viewport coordinates. The
        // boundary lies three pixels further, and the viewport's own offset turns it into a header
        // position.
        EXPECT_EQ(header->sectionWidth(0), list->columnRight(1, 0, 0) + 3 + list->viewport()->x())
            << text; // the header shows the column as drawn
        // What the first section gains, the second loses, so the boundary between the second and
        // third columns doesn't move.
        EXPECT_EQ(header->sectionWidth(0) + header->sectionWidth(1), secondEdge) << text;
        EXPECT_EQ(firstTabs(), shares) << text;
    }
    const std::vector<int> before = sectionWidths();
    list->FitColumn(4, 500); // the last column has no boundary of its own
    EXPECT_EQ(sectionWidths(), before);
    list->FitColumn(1, 20); // back at its share, 12 % of 392 pixels
    // The section returns to 47 and not to the design's 49, because it is now computed from the
    // share: 12 per cent of 392 is 47.04.
    EXPECT_EQ(header->sectionWidth(0), 47);
    // Narrowed until the share is too small for the text, then widened again.
    list->FitColumn(1, 40);
    // 12 per cent of 200 and of 150 is 24 and 18 pixels, too little for a text of 40, so the
    // fitted width has to hold at both. Back at 392 the share is enough again.
    for (const int width : {392, 200, 150, 392}) {
        list->resize(width, 300);
        EXPECT_GE(list->columnRight(1, 0, 0), 40) << width;
        EXPECT_EQ(firstTabs(), shares) << width;
    }
    EXPECT_EQ(header->sectionWidth(0), 47);
}

// Columns wider than the list are reached with a scroll bar below the rows, which moves the
// columns and the header together; the shares stay. Columns that fit need no bar.
TEST_F(TabListBoxTest, ColumnsWiderThanTheListScrollIntoView) {
    header->setSections(CatalogueSections);
    list->resize(528, 300);
    list->SetHeader(header);
    showWindow();
    auto* bar = list->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible()); // "Time" and "CD" begin beyond the right edge
    // The scroll range is exactly the part of the columns that doesn't fit, so the last position
    // brings their right end to the viewport's edge.
    EXPECT_EQ(bar->maximum(), list->columnsWidth() - list->viewport()->width());
    EXPECT_EQ(list->viewport()->geometry().bottom() + 1, bar->y());
    // A column's text starts four pixels after the clipping edge of the column before it: three up
    // to the boundary and one beyond.
    const int timeLeft = list->columnRight(2, 0, 0) + 4;
    ASSERT_GT(timeLeft, list->viewport()->width());
    const std::array<int, 4> shares = firstTabs();
    // Going one pixel wider and back makes the header's sections follow from the shares. Before
    // that they are still the design's widths, which differ by rounding and would spoil the
    // comparison below.
    list->resize(529, 300);
    list->resize(528, 300);
    const std::vector<int> sections = sectionWidths(); // as the shares give them
    bar->setValue(bar->maximum());
    // With minus the scroll value as the starting position, the result is where the column is
    // drawn while scrolled.
    const int scrolledLeft = list->columnRight(2, -bar->value(), 0) + 4;
    EXPECT_EQ(scrolledLeft, timeLeft - bar->value());
    EXPECT_LT(list->columnRight(3, scrolledLeft, 0), list->viewport()->width()); // in view
    EXPECT_EQ(header->offset(), bar->value());
    EXPECT_EQ(firstTabs(), shares);
    // The same round trip, now with the bar at its end: had the scroll offset entered the
    // calculation, the sections would come out different.
    list->resize(529, 300);
    list->resize(528, 300);
    EXPECT_EQ(sectionWidths(), sections); // the header's sections do not depend on the scroll

    header->setSectionWidth(0, 100);
    header->setSectionWidth(1, 200);
    // Widths set by the program don't change the shares by themselves, so they have to be taken
    // again. The first three columns now end at 313 pixels, well within 528.
    list->RecomputeTabs();
    QApplication::processEvents();
    EXPECT_FALSE(bar->isVisible()); // now every column fits
}

struct FontCase {
    int pixels;
    int rowHeight;
};

class FitRowsTest : public TabListBoxTest, public testing::WithParamInterface<FontCase> {};

// The second row's top is checked besides the row height, because the height could change while
// rows already laid out stay where they were. The header is made narrower on purpose, so that its
// final width shows it was brought back to the list's.
TEST_P(FitRowsTest, RowsAreThirteenTenthsOfTheFont) {
    header->setSections(CatalogueSections);
    list->SetHeader(header);
    addRows({"a", "b"});
    showWindow(); // rows of the 16-pixel font are laid out already
    header->resize(400, 25);
    QFont font = list->font();
    font.setPixelSize(GetParam().pixels);
    list->setFont(font);
    list->FitRowsToFont();
    QApplication::processEvents();
    EXPECT_EQ(list->rowHeight(), GetParam().rowHeight);
    EXPECT_EQ(rowRect(1).top(), GetParam().rowHeight);
    EXPECT_EQ(header->width(), list->width());
}

TEST_F(TabListBoxTest, RowHeightChangesOnAShownList) {
    addRows({"a", "b"});
    showWindow();
    list->setRowHeight(16); // the import list keeps the height of its form
    QApplication::processEvents();
    // The second row starts where the first ends, so its top shows that the new height reached the
    // layout and not just the setting.
    EXPECT_EQ(rowRect(1).top(), 16);
}

// 16 * 1.3 = 20.8; 15 * 1.3 = 19.5 and 25 * 1.3 = 32.5 round to the even neighbour.
INSTANTIATE_TEST_SUITE_P(Fonts, FitRowsTest,
                         testing::Values(FontCase{16, 21}, FontCase{15, 20}, FontCase{25, 32}));

// Columns joined by "|", pieces by "+", pieces drawn black in [brackets].
std::string Layout(const std::vector<ColumnPieces>& columns) {
    // Turns the nested pieces into one string, so that a case can state its result on a single
    // line. An empty column leaves nothing between its bars: "a||c" has an empty second column.
    std::string out;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            out += '|';
        for (std::size_t k = 0; k < columns[i].size(); ++k) {
            const TextPiece& piece = columns[i][k];
            if (k > 0)
                out += '+';
            const std::string text = piece.text.toStdString();
            out += piece.black ? "[" + text + "]" : text;
        }
    }
    return out;
}

// The number of columns is an upper limit: text beyond it is dropped, and a row with fewer columns
// isn't padded.
struct SplitCase {
    const char* row;
    int columns;
    const char* layout;
};

class SplitRowTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitRowTest, ColumnsAndTildes) {
    EXPECT_EQ(Layout(SplitRow(QString::fromUtf8(GetParam().row), GetParam().columns)),
              GetParam().layout);
}

// A tilde vanishes with the character after it and starts a new piece: "A~Bc" gives "A" and "c".
// In "~~x~" the second tilde is the character taken by the first, and the last one has nothing to
// take. Tabs split first, so "a~\tb" keeps its tab. After \x01 or \x14 the text is black, also in
// later columns; \x15 only splits. A final tab adds no empty column.
INSTANTIATE_TEST_SUITE_P(
    Rows, SplitRowTest,
    testing::Values(SplitCase{"no tabs at all", 4, "no tabs at all"},
                    SplitCase{"a\tb\tc\td\te\tf", 4, "a|b|c|d"}, SplitCase{"a\t\tc", 4, "a||c"},
                    SplitCase{"a\tb\t", 4, "a|b"}, SplitCase{"", 4, ""},
                    SplitCase{"a\tb\tc", 99, "a|b|c"}, SplitCase{"A~Bc", 4, "A+c"},
                    SplitCase{"~~x~", 4, "x"}, SplitCase{"ab~", 4, "ab"},
                    SplitCase{"a~\tb", 4, "a|b"}, SplitCase{"x~\x01y\tz", 4, "x+[y]|[z]"},
                    SplitCase{"x~\x14y", 4, "x+[y]"}, SplitCase{"x~\x15y", 4, "x+y"}));

// A column too narrow for its text shows that it is cut: the last piece that shows ends in an
// ellipsis, and nothing passes the column's width.
TEST(FittedPieces, ATextCutShortEndsInAnEllipsis) {
    const QFontMetrics metrics(QApplication::font());
    const ColumnPieces pieces = {{"Madness", false}, {" House of Fun", true}};
    // At exactly this width the text must stay whole, and one pixel less must already cut it, so
    // the limit itself is allowed.
    const int whole = metrics.horizontalAdvance("Madness House of Fun");
    EXPECT_EQ(Layout({FittedPieces(pieces, whole, metrics)}), "Madness+[ House of Fun]");
    for (const int width :
         {whole - 1, metrics.horizontalAdvance("Madness H"), metrics.horizontalAdvance("Mad")}) {
        const ColumnPieces fitted = FittedPieces(pieces, width, metrics);
        ASSERT_FALSE(fitted.empty()) << width;
        EXPECT_TRUE(fitted.back().text.endsWith(QChar(0x2026))) << width;
        int drawn = 0;
        for (const TextPiece& piece : fitted)
            drawn += metrics.horizontalAdvance(piece.text);
        EXPECT_LE(drawn, width);
    }
    // Here the cut falls in the second piece, which must survive with its ellipsis instead of
    // being dropped whole.
    EXPECT_EQ(FittedPieces(pieces, metrics.horizontalAdvance("Madness H"), metrics).size(), 2u);
}

TEST_F(TabListBoxTest, TildeAndItsCharacterAreNotDrawn) {
    addRows({"H~Xl", "Hl"}); // letters without kerning between them
    showWindow();
    const QImage image = renderRows();
    // The first row is drawn as two pieces and the second as one, so equal images also prove that
    // the second piece starts exactly where the first ends. The check for ink after it rules out
    // that both rows are merely blank.
    EXPECT_EQ(image.copy(rowRect(0)), image.copy(rowRect(1)));
    EXPECT_GT(pixelsOf(image, 0, colour(QPalette::Text)), 0);
}

TEST_F(TabListBoxTest, UnfocusedSelectedRowsAreRedOnTheNormalBackground) {
    QPalette palette = list->palette();
    // Blue as the normal text colour keeps the three states apart: blue for plain text, black
    // after the control character, red for selected.
    palette.setColor(QPalette::Text, QColor(0, 0, 255));
    list->setPalette(palette);
    addRows({"HHHH", "HHHH", "HHHH~\x01HHHH"});
    list->SetMultiSelect(true);
    rows.setSelected(0, true);
    rows.setSelected(1, true);
    rows.setCurrentRow(1);
    showWindow();
    list->clearFocus();
    ASSERT_FALSE(list->hasFocus());
    const QImage image = renderRows();
    const QColor red(255, 0, 0), blue(0, 0, 255), black(0, 0, 0);
    for (int row : {0, 1}) {
        EXPECT_GT(pixelsOf(image, row, red), 0) << row;
        EXPECT_EQ(pixelsOf(image, row, blue), 0) << row;
        EXPECT_EQ(pixelsOf(image, row, colour(QPalette::Highlight)), 0) << row;
    }
    // An unselected row turns black after a tilde with a control character.
    const int half = rowRect(2).width() / 2;
    EXPECT_EQ(pixelsOf(image, 2, red), 0);
    EXPECT_GT(pixelsOf(image, 2, blue), 0);
    EXPECT_GT(pixelsOf(image, 2, black), 0);
    // The first piece comes before the tilde, so the start of the row must hold no black.
    EXPECT_EQ(pixelsOf(image, 2, black, 0, std::min(half, 20)), 0);

    rows.setSelected(2, true);
    const QImage selected = renderRows();
    // Selection overrides the black piece as well: the whole row turns red.
    EXPECT_EQ(pixelsOf(selected, 2, black), 0);
    EXPECT_GT(pixelsOf(selected, 2, red), 0);
}

TEST_F(TabListBoxTest, FocusedCurrentRowIsHighlightedOthersStayRed) {
    addRows({"HHHH", "HHHH", "HHHH"});
    list->SetMultiSelect(true);
    showWindow();
    window.activateWindow();
    list->setFocus();
    QApplication::processEvents();
    // Without real focus the current row would be drawn like any other selected row, so the checks
    // below would mean nothing.
    if (!list->hasFocus())
        GTEST_SKIP() << "the platform gives no keyboard focus";
    rows.setSelected(0, true);
    rows.setSelected(2, true);
    // Row 2 is both selected and current, and the highlight wins over the red. Row 0 is only
    // selected and stays red although the list has the focus.
    rows.setCurrentRow(2);
    const QImage image = renderRows();
    const QColor red(255, 0, 0);
    EXPECT_GT(pixelsOf(image, 0, red), 0);
    EXPECT_EQ(pixelsOf(image, 2, red), 0);
    EXPECT_GT(pixelsOf(image, 2, colour(QPalette::Highlight)), 0);
    EXPECT_GT(pixelsOf(image, 2, colour(QPalette::HighlightedText)), 0);
}

TEST_F(TabListBoxTest, RightPressTogglesOneRowInASeveralRowsList) {
    addRows({"a", "b", "c", "d"});
    list->SetMultiSelect(true);
    rows.setSelected(1, true);
    rows.setSelected(3, true);
    rows.setCurrentRow(1);
    showWindow();
    // Sends press and release as a pair, so that no button is left held for the next call.
    const auto rightPress = [this](QPoint pos) {
        QMouseEvent press(QEvent::MouseButtonPress, pos, list->viewport()->mapToGlobal(pos),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, list->viewport()->mapToGlobal(pos),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &release);
    };
    // The selection goes from 1 and 3 to 1 alone, then to 0 and 1. The current row stays at 1
    // throughout, so a right press must not move it.
    rightPress(rowRect(3).center());
    rightPress(rowRect(0).center());
    EXPECT_THAT(rows.selectedRows(), ElementsAre(0, 1));
    rightPress(rowRect(3).bottomLeft() + QPoint(5, 40)); // below the rows
    EXPECT_THAT(rows.selectedRows(), ElementsAre(0, 1));
    EXPECT_EQ(rows.currentRow(), 1);

    list->SetMultiSelect(false);
    // With single selection a right press leaves the selection as it is.
    rightPress(rowRect(2).center());
    EXPECT_THAT(rows.selectedRows(), ElementsAre(0, 1));
}

// Each entry of typed is sent as one key press, and row is the expected current and only selected
// row afterwards.
struct SearchCase {
    std::vector<const char*> typed;
    int row;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::vector<std::string>(c.typed.begin(), c.typed.end()))
        << " finds row " << c.row;
}

class KeyboardSearchTest : public TabListBoxTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(KeyboardSearchTest, FindsRowsByTheirFirstColumn) {
    // Keys that come within this interval add to one search text. A minute keeps a slow run from
    // splitting "al" into two searches.
    QApplication::setKeyboardInputInterval(60000);
    // The second row's first column follows its leading tab.
    addRows({"Beta\tAlpha", "\tAlpha\tx", "Alpine\tBeta", "Bark\tx"});
    showWindow();
    rows.setCurrentRow(3); // searching starts after the current row
    for (const char* text : GetParam().typed) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(text));
        QApplication::sendEvent(list, &key);
    }
    EXPECT_EQ(rows.currentRow(), GetParam().row);
    EXPECT_THAT(rows.selectedRows(), ElementsAre(GetParam().row));
}

// The search starts at row 3 and wraps, and case doesn't matter. "a" and then "al" find Alpha in
// row 1, and "ALPI" moves on to Alpine in row 2. A repeated letter steps through the matches
// instead of searching for "bb": "b" finds row 0, the second row 3, the third row 0 again. With
// "bar" the search leaves Beta for Bark.
INSTANTIATE_TEST_SUITE_P(Typing, KeyboardSearchTest,
                         testing::Values(SearchCase{{"a", "l"}, 1},
                                         SearchCase{{"A", "L", "P", "I"}, 2}, SearchCase{{"b"}, 0},
                                         SearchCase{{"b", "b"}, 3}, SearchCase{{"b", "b", "b"}, 0},
                                         SearchCase{{"b", "a", "r"}, 3}));

TEST_F(TabListBoxTest, RequestedTopRowBecomesTheListsTopRow) {
    std::vector<std::string> texts(1000);
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = "row " + std::to_string(i);
    addRows(texts);
    showWindow();
    rows.setTopRow(500);
    QApplication::processEvents();
    EXPECT_EQ(list->indexAt(QPoint(2, 2)).row(), 500);
    // Going back up is checked too: merely making a row visible would also pass for some moves,
    // but would not put row 20 at the top.
    rows.setTopRow(20);
    QApplication::processEvents();
    EXPECT_EQ(list->indexAt(QPoint(2, 2)).row(), 20);
}

TEST_F(TabListBoxTest, PaintingAHugeListMakesOnlyTheVisibleRows) {
    TSong song;
    song.Artist = HeapText("Artist - Track\tAlbum\t03:12\tCD7");
    // The same song is entered half a million times, which makes the list long without the memory
    // for as many songs.
    rows.assign(std::vector<TSong*>(500000, &song));
    showWindow();
    rows.setTopRow(250000);
    QApplication::processEvents();
    // The events just processed may have painted already, so counting starts here, and repaint
    // draws at once instead of waiting for the event loop.
    rowTextsMade = 0;
    list->viewport()->repaint();
    // With rows of 21 pixels and a viewport of at most 300, this is at most 15. The limit allows
    // two texts for each visible row, tiny beside the 500000 in the model.
    const int visible = list->viewport()->height() / list->rowHeight() + 1;
    EXPECT_GT(rowTextsMade, 0);
    EXPECT_LE(rowTextsMade, 2 * visible);
}

// Plays a drag by sending its events straight to the viewport. The handlers record the rows
// reported, and acceptDrops decides the answer a test wants from them.
class DragTest : public TabListBoxTest {
protected:
    DragTest() {
        addRows({"a", "b", "c"});
        QObject::connect(list, &TTabListBox::dragOverRow, list,
                         [this](TTabListBox* source, int row, bool& accept) {
                             overRows.push_back(row);
                             // The list being dragged from has to arrive in the signal: any other
                             // source is refused, which makes the test's drag fail.
                             accept = acceptDrops && source == this->source;
                         });
        QObject::connect(list, &TTabListBox::droppedOnRow, list,
                         [this](TTabListBox* source, int row) {
                             if (source == this->source)
                                 dropRows.push_back(row);
                         });
        showWindow();
    }

    // A drag enters the list and moves to pos; answers whether the move was accepted.
    bool dragTo(QPoint pos) {
        QDragEnterEvent enter(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        // A refused enter ends the attempt, so the move is never sent and no row is reported.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Events start out accepted, so this makes sure that a true result comes from the list and
        // its handler.
        move.ignore();
        QApplication::sendEvent(list->viewport(), &move);
        return move.isAccepted();
    }

    void dropAt(QPoint pos) {
        // A drop needs an accepted move before it. If that fails, the assertion leaves only this
        // function, and the test goes on without a drop.
        ASSERT_TRUE(dragTo(pos));
        QDropEvent drop(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
    }

    TTabListBox* source = new TTabListBox(&window);
    TabListDragData data{source};
    bool acceptDrops = true;
    std::vector<int> overRows;
    std::vector<int> dropRows;
};

TEST_F(DragTest, ReportsTheRowUnderThePointerAndLetsTheHandlerDecide) {
    EXPECT_TRUE(dragTo(rowRect(1).center()));
    EXPECT_TRUE(dragTo(rowRect(2).bottomLeft() + QPoint(3, 30)));
    acceptDrops = false;
    EXPECT_FALSE(dragTo(rowRect(0).center()));
    // A position below the last row is reported as 3, the number of rows, meaning the end of the
    // list. This is checked before the drops, since dropAt moves first and adds rows of its own.
    EXPECT_THAT(overRows, ElementsAre(1, 3, 0));
    acceptDrops = true;
    dropAt(rowRect(2).center());
    dropAt(rowRect(2).bottomLeft() + QPoint(3, 30));
    EXPECT_THAT(dropRows, ElementsAre(2, 3));
}

TEST_F(DragTest, ShowsAnInsertionLineAboveTheDropRow) {
    ASSERT_TRUE(dragTo(rowRect(1).center()));
    const QImage image = renderRows();
    // The line for row 1 lies on the last pixel row above it, and it spans the whole viewport,
    // hence the checks at both ends.
    const int y = rowRect(1).top() - 1;
    const QColor line = colour(QPalette::Text);
    for (int x : {0, 50, list->viewport()->width() - 1})
        EXPECT_EQ(image.pixelColor(x, y), line) << x;
    QDragLeaveEvent leave;
    QApplication::sendEvent(list->viewport(), &leave);
    // The short text of the row doesn't reach x = 50, so the text colour there can only come from
    // the line.
    EXPECT_NE(renderRows().pixelColor(50, y), line);
}

TEST_F(DragTest, OtherDataIsRefused) {
    // This local data hides the fixture's: it is plain text that names no source list, and must be
    // refused on entering.
    QMimeData data;
    data.setText("a");
    QDragEnterEvent event(rowRect(0).center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &event);
    EXPECT_FALSE(event.isAccepted());
}

} // namespace
} // namespace kavro
