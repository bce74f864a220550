/*
 * Draws a CD insert page by page on a paged device: marks around the face, then either the front
 * or the back. PaintInsert asks InsertPages which tracks go on which page, scales the painter so
 * that the helpers can place things from the face's top left corner, and hands the page to
 * DrawFront or DrawBack. Track lists go through DrawTracks, and titles and names through DrawText,
 * which measures with the painter's current font, so the font has to be set before it is called.
 * InsertPdf runs the same drawing into a buffer in memory.
 */
#include "tools/insert_painter.h"

#include "catalog/core/display_text.h"
#include "catalog/core/song.h"
#include "tools/insert_layout.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace kavro {
namespace {

using namespace insert_mm;

// The painter draws in tenths of a millimetre, fine enough for whole-numbered font sizes.
constexpr double Unit = 10;
constexpr double MarkGap = 2, MarkLength = 6; // marks stop short of the face's corners
constexpr double Gap = 1.5;                   // between a line's number, name and time
constexpr int PdfResolution = 600;
// About 11.8 dots a millimetre.
constexpr double CoverDotsPerMm = 300 / 25.4; // a cover is printed at 300 dots an inch
constexpr double BandHeight = Padding + TitleHeight + TotalHeight;

double mm(double millimetres) {
    return millimetres * Unit;
}

// A box given in millimetres, in the painter's units: a width of 12.5 mm becomes 125.
QRectF Mm(double left, double top, double width, double height) {
    return {mm(left), mm(top), mm(width), mm(height)};
}

QSizeF FaceSize(InsertFace face) {
    return face == InsertFace::Front ? QSizeF(FrontWidth, FrontHeight)
                                     : QSizeF(BackWidth, BackHeight);
}

QPageSize PageFor(InsertFace face) {
    // The bleed is added on both sides of each dimension; PaintInsert moves the origin in by one
    // bleed to match.
    const QSizeF size = FaceSize(face) + QSizeF(2 * Bleed, 2 * Bleed);
    return QPageSize(size, QPageSize::Millimeter,
                     face == InsertFace::Front ? "CD insert" : "CD tray card",
                     QPageSize::ExactMatch);
}

QFont InsertFont(double heightMm, bool bold) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    // The size is in painter units, not device pixels: 3.2 mm gives 32, which the painter's scale
    // turns into the right height at any resolution. A fraction of a unit is cut off.
    font.setPixelSize(static_cast<int>(mm(heightMm)));
    font.setBold(bold);
    return font;
}

// Text in a box, shortened with an ellipsis when it does not fit.
void DrawText(QPainter& painter, const QRectF& box, int flags, const QString& text) {
    // Measured in the painter's current font, so a font set after this call would not match the
    // shortening.
    const QString shown =
        painter.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(box.width()));
    painter.drawText(box, flags | Qt::TextSingleLine, shown);
}

void DrawMarks(QPainter& painter, InsertFace face) {
    const QSizeF size = FaceSize(face);
    // Positions are measured from the face's corner, so the marks before 0 and beyond the size
    // fall outside the face.
    std::vector<double> xs{0, size.width()};
    if (face == InsertFace::Back) { // where the spines fold
        xs.push_back(Spine);
        xs.push_back(size.width() - Spine);
    }
    const double ys[] = {0, size.height()};
    for (const double x : xs) { // upright marks above and below the face
        painter.drawLine(QPointF(mm(x), mm(-MarkGap - MarkLength)), QPointF(mm(x), mm(-MarkGap)));
        painter.drawLine(QPointF(mm(x), mm(size.height() + MarkGap)),
                         QPointF(mm(x), mm(size.height() + MarkGap + MarkLength)));
    }
    for (const double y : ys) { // level marks left and right of it
        painter.drawLine(QPointF(mm(-MarkGap - MarkLength), mm(y)), QPointF(mm(-MarkGap), mm(y)));
        painter.drawLine(QPointF(mm(size.width() + MarkGap), mm(y)),
                         QPointF(mm(size.width() + MarkGap + MarkLength), mm(y)));
    }
}

// Lines first to first + count - 1 of the tracks, from the top left of a column.
void DrawTracks(QPainter& painter, const InsertContent& content, int first, int count, double left,
                double top, double width) {
    painter.setFont(InsertFont(3.0, false));
    const QFontMetricsF metrics = painter.fontMetrics();
    const int tracks = static_cast<int>(content.songs.size());
    // The number column is as wide as the highest number of the whole list, not of this part, so
    // that names line up alike in every column and page.
    const double numberWidth =
        metrics.horizontalAdvance(QString::fromStdString(InsertNumber(tracks))) / Unit;
    // Room for three digits of minutes, whatever the times in the list are.
    const double timeWidth = metrics.horizontalAdvance(QStringLiteral("000:00")) / Unit;
    const double nameLeft = left + numberWidth + Gap;
    // The name gets what the number, the time and the two gaps leave, and is the only one of the
    // three that is shortened.
    const double nameWidth = width - numberWidth - timeWidth - 2 * Gap;
    for (int i = 0; i < count; ++i) {
        // The range must lie within content.songs, and no pointer in it may be null; neither is
        // checked here.
        const TSong& song = *content.songs[static_cast<std::size_t>(first + i)];
        const double y = top + i * Line;
        painter.drawText(Mm(left, y, numberWidth, Line), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(InsertNumber(first + i + 1)));
        DrawText(painter, Mm(nameLeft, y, nameWidth, Line), Qt::AlignLeft | Qt::AlignVCenter,
                 DisplayText(InsertName(song)));
        painter.drawText(Mm(left + width - timeWidth, y, timeWidth, Line),
                         Qt::AlignRight | Qt::AlignVCenter, DisplayText(song.PlayTime.view()));
    }
}

// Both the division into pages and DrawFront ask this, so that the tracks left off a cover front
// are the ones InsertPages was told about.
InsertFront FrontOf(const InsertContent& content) {
    return content.covers.empty() ? InsertFront::Tracks : InsertFront::Covers;
}

std::int64_t TotalSeconds(const InsertContent& content) {
    std::int64_t seconds = 0;
    for (const TSong* song : content.songs)
        seconds += song->Seconds;
    return seconds;
}

// The front's title, across its top.
void DrawTitle(QPainter& painter, const InsertContent& content, double width) {
    painter.setFont(InsertFont(5.0, true));
    // The box ends 2 mm above the title's full height; DrawFront puts its rule, and DrawCoverFront
    // its total, in the room this leaves.
    DrawText(painter, Mm(Padding, Padding, width, TitleHeight - 2),
             Qt::AlignLeft | Qt::AlignVCenter, DisplayText(content.title));
}

// The middle square of a cover, at the size it prints in a square of sizeMm.
QImage SquareCover(const QImage& cover, double sizeMm) {
    // The longer dimension loses the same amount at both ends: a 600 x 500 cover keeps a square of
    // 500 starting at x = 50.
    const int side = std::min(cover.width(), cover.height());
    const QImage square =
        cover.copy((cover.width() - side) / 2, (cover.height() - side) / 2, side, side);
    // A 50 mm square prints at 590 dots, so a cover of 1500 is reduced to that and keeps the
    // output small. A smaller cover stays as it is, and drawImage stretches it to its cell.
    const int dots = static_cast<int>(sizeMm * CoverDotsPerMm);
    return side > dots ? square.scaled(dots, dots, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       : square;
}

// The covers over the whole front, and the title and the total on a pale band across its top.
void DrawCoverFront(QPainter& painter, const InsertContent& content) {
    // The order matters: the covers lie at the bottom, the band over them and the text last.
    for (const CoverCell& cell : CoverMosaic(static_cast<int>(content.covers.size())))
        painter.drawImage(
            Mm(cell.left, cell.top, cell.size, cell.size),
            SquareCover(content.covers[static_cast<std::size_t>(cell.cover)], cell.size));
    // An alpha of 217 out of 255 makes the band about 85% opaque, so the covers still show faintly
    // behind dark text.
    painter.fillRect(Mm(0, 0, FrontWidth, BandHeight), QColor(255, 255, 255, 217));
    const double width = FrontWidth - 2 * Padding;
    DrawTitle(painter, content, width);
    painter.setFont(InsertFont(3.2, true));
    painter.drawText(Mm(Padding, Padding + TitleHeight - 2, width, TotalHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(InsertTotal(TotalSeconds(content))));
}

void DrawFront(QPainter& painter, const InsertContent& content, const InsertPage& page) {
    // A cover front lists no tracks, so the page's range is not used here.
    if (FrontOf(content) == InsertFront::Covers) {
        DrawCoverFront(painter, content);
        return;
    }
    const double width = FrontWidth - 2 * Padding;
    DrawTitle(painter, content, width);
    // The rule runs 0.5 mm below the title's box and 1.5 mm above the first track.
    const double rule = Padding + TitleHeight - 1.5;
    painter.drawLine(QPointF(mm(Padding), mm(rule)), QPointF(mm(FrontWidth - Padding), mm(rule)));
    DrawTracks(painter, content, page.first, page.count, Padding, Padding + TitleHeight, width);

    // One box serves both texts of the bottom line: the total at its left, the note at its right.
    const QRectF totalBox = Mm(Padding, FrontHeight - Padding - TotalHeight, width, TotalHeight);
    painter.setFont(InsertFont(3.2, true));
    // The total counts every track of the insert, also those that are listed on the back.
    painter.drawText(totalBox, Qt::AlignLeft | Qt::AlignBottom,
                     QString::fromStdString(InsertTotal(TotalSeconds(content))));
    if (page.count < static_cast<int>(content.songs.size())) {
        painter.setFont(InsertFont(3.0, false));
        painter.drawText(totalBox, Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("continued on the back"));
    }
}

// The title along a spine, read from the bottom on the left one and from the top on the right.
void DrawSpine(QPainter& painter, const QString& title, double centreX, double angle) {
    painter.save();
    // With the origin at the middle of the spine, the box below is centred on it and its width
    // runs along the spine after the turn. The saved state is restored so that the turn does not
    // reach what is drawn next.
    painter.translate(mm(centreX), mm(BackHeight / 2));
    painter.rotate(angle);
    painter.setFont(InsertFont(3.2, true));
    const double length = BackHeight - 2 * Padding;
    DrawText(painter, Mm(-length / 2, -Spine / 2, length, Spine), Qt::AlignCenter, title);
    painter.restore();
}

void DrawBack(QPainter& painter, const InsertContent& content, const InsertPage& page) {
    const QString title = DisplayText(content.title);
    DrawSpine(painter, title, Spine / 2, -90);
    DrawSpine(painter, title, BackWidth - Spine / 2, 90);
    // As few columns as the tracks need, so that a short list keeps long names whole.
    const int columns =
        std::clamp((page.count + BackLinesPerColumn - 1) / BackLinesPerColumn, 1, BackColumns);
    const double inner = BackWidth - 2 * Spine - 2 * Padding;
    // Neighbouring columns stand 2 * Gap = 3 mm apart; the gaps come off the width before it is
    // shared out.
    const double columnWidth = (inner - (columns - 1) * 2 * Gap) / columns;
    for (int column = 0; column < columns; ++column) {
        const int first = column * BackLinesPerColumn;
        // The last column takes what is left: at 30 lines a column, 31 tracks give 30 and 1.
        const int count = std::min(BackLinesPerColumn, page.count - first);
        if (count <= 0)
            break;
        DrawTracks(painter, content, page.first + first, count,
                   Spine + Padding + column * (columnWidth + 2 * Gap), Padding, columnWidth);
    }
}

} // namespace

// The device must not have a painter on it yet, since the first page's size is set before painting
// begins. The list of pages must not be empty, as its front is read at once.
void PaintInsert(QPagedPaintDevice& device, const InsertContent& content, InsertPaper paper) {
    const std::vector<InsertPage> pages =
        InsertPages(static_cast<int>(content.songs.size()), FrontOf(content));
    if (paper == InsertPaper::FacePages) {
        device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        device.setPageSize(PageFor(pages.front().face));
    }
    QPainter painter(&device);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // The new size has to be set before newPage, which starts the page with it. On the
            // device's own paper the size is left alone.
            if (paper == InsertPaper::FacePages)
                device.setPageSize(PageFor(pages[i].face));
            device.newPage();
        }
        // Each page starts from the unscaled state; without the save and restore the scales would
        // multiply from page to page.
        painter.save();
        const double pixelsPerMm = device.logicalDpiX() / 25.4;
        // At 600 dots an inch a millimetre is 23.6 pixels, so one unit of a tenth is 2.36.
        painter.scale(pixelsPerMm / Unit, pixelsPerMm / Unit);
        // Moves the origin to the face's corner and leaves the bleed above and to the left of it
        // for the marks.
        painter.translate(mm(Bleed), mm(Bleed));
        painter.setPen(QPen(Qt::black, mm(0.15)));
        DrawMarks(painter, pages[i].face);
        if (pages[i].face == InsertFace::Front)
            DrawFront(painter, content, pages[i]);
        else
            DrawBack(painter, content, pages[i]);
        painter.restore();
    }
}

QByteArray InsertPdf(const InsertContent& content) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in a block of its own, so it is finished with the buffer before the
        // bytes are returned.
        QPdfWriter writer(&buffer);
        // Set before painting, because PaintInsert takes its scale from the device's resolution.
        writer.setResolution(PdfResolution);
        writer.setTitle(DisplayText(content.title));
        writer.setCreator(QStringLiteral("Kavro"));
        PaintInsert(writer, content, InsertPaper::FacePages);
    }
    return bytes;
}

} // namespace kavro
