/*
 * Draws the button glyphs as filled outlines in a 16 by 16 box and hands them out as icons.
 * Picture wraps a GlyphEngine that stores just the id; each paint builds the outline again through
 * Glyph, scales it to the rectangle asked for and fills it with one colour. Nothing is cached
 * here, so a changed application palette takes effect at the next paint. The pixmap route ends in
 * the same paint, which keeps both ways of drawing alike.
 */
#include "ui/main/pictures.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include <numbers>

namespace kavro {
namespace {

// Each glyph is a filled outline in a 16 by 16 box.
constexpr qreal Box = 16;

// addPolygon leaves the outline open; closing it adds the edge from the last point back to the
// first.
QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath Rect(qreal left, qreal top, qreal width, qreal height) {
    QPainterPath path;
    path.addRect(left, top, width, height);
    return path;
}

QPainterPath Circle(QPointF centre, qreal radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// A line drawn with a pen of `width`, as an outline to fill.
QPainterPath Stroke(QPointF from, QPointF to, qreal width) {
    QPainterPath line(from);
    line.lineTo(to);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    return stroker.createStroke(line);
}

// Eight teeth, 45 degrees apart, run from radius 4 to 7.5. They start inside the disc of radius 5,
// so the union leaves no gap at their roots.
QPainterPath Gear() {
    const QPointF centre(8, 8);
    QPainterPath gear = Circle(centre, 5);
    for (int tooth = 0; tooth < 8; ++tooth) {
        const qreal angle = tooth * std::numbers::pi / 4;
        const QPointF direction(std::cos(angle), std::sin(angle));
        gear = gear.united(Stroke(centre + 4 * direction, centre + 7.5 * direction, 2.5));
    }
    return gear.subtracted(Circle(centre, 2));
}

// Three bars, each 2 high with gaps of 2, end at x = 9; the cross stands to their right, between y
// = 8 and 14.
QPainterPath ClearedList() {
    QPainterPath glyph;
    for (qreal top : {2.0, 6.0, 10.0})
        glyph.addPath(Rect(1, top, 8, 2));
    glyph.addPath(Stroke({9, 8}, {15, 14}, 2));
    glyph.addPath(Stroke({15, 8}, {9, 14}, 2));
    return glyph.simplified();
}

// The two parts never touch: the back's body ends at y = 7 and the front starts at y = 8. That gap
// is what shows the flap in a single colour.
QPainterPath OpenFolder() {
    QPainterPath back = Polygon({{1, 3}, {6, 3}, {7.5, 5}, {14, 5}, {14, 7}, {3, 7}, {1, 13}});
    QPainterPath front = Polygon({{3.5, 8}, {15.5, 8}, {13, 14}, {1, 14}});
    return back.united(front);
}

// The small bar goes in last: it lies inside the window, so cutting the window after it would
// remove it again.
QPainterPath Disk() {
    QPainterPath disk = Polygon({{1, 1}, {12.5, 1}, {15, 3.5}, {15, 15}, {1, 15}});
    disk = disk.subtracted(Rect(4, 2.5, 7, 4));   // the shutter's window
    disk = disk.subtracted(Rect(3.5, 9, 9, 4.5)); // the label
    return disk.united(Rect(8, 3, 2, 3));
}

// The thin cut runs from one long edge of the body to the other and sets off its upper end. The
// tip is a separate triangle, about one unit away from the body.
QPainterPath Pencil() {
    QPainterPath body = Polygon({{11, 1.5}, {14.5, 5}, {5.5, 14}, {2, 10.5}});
    QPainterPath tip = Polygon({{1.5, 11.5}, {4.5, 14.5}, {0.5, 15.5}});
    return body.united(tip).subtracted(Stroke({9.5, 3}, {13, 6.5}, 0.8));
}

// The ring lies between radius 3.5 and 5.5. The handle starts about 4.95 from its centre, so it
// joins the ring without reaching into the hole.
QPainterPath Magnifier() {
    QPainterPath lens = Circle({6.5, 6.5}, 5.5).subtracted(Circle({6.5, 6.5}, 3.5));
    return lens.united(Stroke({10, 10}, {15, 15}, 3));
}

QPainterPath Glyph(PictureId id) {
    switch (id) {
    case PictureId::Setup:
        return Gear();
    case PictureId::ClearList:
        return ClearedList();
    case PictureId::LoadList:
        return OpenFolder();
    case PictureId::SaveList:
        return Disk();
    case PictureId::EditTrack:
        return Pencil();
    case PictureId::Find:
        return Magnifier();
    case PictureId::Play:
        return Polygon({{4, 2}, {13, 8}, {4, 14}});
    case PictureId::Pause:
        return Rect(3, 2, 4, 12).united(Rect(9, 2, 4, 12));
    case PictureId::Stop:
        return Rect(3, 3, 10, 10);
    case PictureId::Previous:
        return Rect(2, 3, 2, 10).united(Polygon({{13, 3}, {5, 8}, {13, 13}}));
    case PictureId::Next:
        return Polygon({{3, 3}, {11, 8}, {3, 13}}).united(Rect(12, 3, 2, 10));
    }
    // An id outside the enumeration gives an empty path, which paints nothing.
    return {};
}

// Draws the glyph at whatever size and pixel ratio it is asked for, in the colour of button
// text of the palette in use at that moment.
class GlyphEngine : public QIconEngine {
public:
    explicit GlyphEngine(PictureId id) : id_(id) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // A qreal keeps the halves when centring: a rectangle 17 wide and 16 high gives side 16
        // and a shift of 0.5.
        const qreal side = std::min(rect.width(), rect.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Moving before scaling keeps the shift in the target's units; the other way round it
        // would be scaled too.
        painter->translate(rect.x() + (rect.width() - side) / 2,
                           rect.y() + (rect.height() - side) / 2);
        painter->scale(side / Box, side / Box);
        // Every mode but Disabled gets the active colour, and the on or off state makes no
        // difference.
        const QPalette::ColorGroup group =
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        painter->fillPath(Glyph(id_),
                          QGuiApplication::palette().color(group, QPalette::ButtonText));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        // A new pixmap's contents are undefined, so it is cleared before the glyph is painted over
        // it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // The caller owns the copy; the id is all the state there is to carry over.
    QIconEngine* clone() const override { return new GlyphEngine(id_); }
    QString key() const override { return QStringLiteral("KavroGlyph"); }

private:
    PictureId id_;
};

} // namespace

QIcon Picture(PictureId id) {
    // The icon takes ownership of the engine.
    return QIcon(new GlyphEngine(id));
}

} // namespace kavro
