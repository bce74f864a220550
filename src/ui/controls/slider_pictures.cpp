/*
 * Draws the slider's thumb and ruler pictures pixel by pixel and, as a separate step, turns olive
 * into transparency. One shape test decides which pixels belong to a thumb, and the shading asks
 * it about neighbouring pixels, so outline and bevel agree. Pixels outside the shapes keep the
 * olive fill, and the built-in pictures are returned with it.
 */
#include "ui/controls/slider_pictures.h"

#include "ui/controls/slider_metrics.h"

#include <cstdlib>

namespace kavro {

namespace {

constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb DarkGrey = qRgb(128, 128, 128);
constexpr QRgb Silver = qRgb(192, 192, 192);
constexpr QRgb White = qRgb(255, 255, 255);

// A thumb state is a pointer: a block with an arrow head towards the ruler. `across` runs
// over its width, `along` from the block's far end to the tip.
bool InPointer(int across, int along, int width, int length) {
    if (across < 0 || across >= width || along < 0 || along >= length)
        return false;
    // For a state 9 wide and 17 long, centre is 4 and headStart 12: rows 0 to 12 have full width,
    // then they narrow to 7, 5, 3 and 1 pixels.
    const int centre = width / 2;
    const int headStart = length - 1 - centre;
    return along <= headStart || std::abs(across - centre) <= length - 1 - along;
}

// Lit from the top left, shadowed on the bottom right; the pressed state is hatched.
QRgb ThumbPixel(bool (*inside)(int, int), int x, int y, bool pressed) {
    // The order settles pixels that lie on opposite edges: the tip has neither side neighbour
    // inside and comes out white, not black.
    if (!inside(x - 1, y) || !inside(x, y - 1))
        return White;
    if (!inside(x + 1, y) || !inside(x, y + 1))
        return Black;
    if (!inside(x + 2, y) || !inside(x, y + 2))
        return DarkGrey;
    return pressed && (x + y) % 2 ? White : Silver;
}

bool InHThumbState(int x, int y) {
    const int width = slider_design::HThumbPicture.width() / 2;
    return InPointer(x, y, width, slider_design::HThumbPicture.height());
}

bool InVThumbState(int x, int y) {
    const int length = slider_design::VThumbPicture.width() / 2;
    // Swapping the coordinates turns the shape so that its tip points right.
    return InPointer(y, x, slider_design::VThumbPicture.height(), length);
}

QImage ThumbPicture(QSize size, bool (*inside)(int, int)) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(SliderTransparentColour);
    const int stateWidth = size.width() / 2;
    // state is both the pressed flag and the offset, so 1 draws the hatched copy from x = 9 in an
    // 18-pixel picture.
    for (int state = 0; state < 2; ++state)
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < stateWidth; ++x)
                if (inside(x, y))
                    picture.setPixel(state * stateWidth + x, y, ThumbPixel(inside, x, y, state));
    return picture;
}

// A sunken groove four pixels wide in the middle of the picture, closed at both ends.
QRgb GroovePixel(int along, int across, int length) {
    // The order decides the corners: this side keeps both of its own, and the white side takes the
    // other two.
    if (across == 0)
        return DarkGrey;
    if (across == 3 || along == length - 1)
        return White;
    if (along == 0)
        return DarkGrey;
    return across == 1 || along == 1 ? Black : Silver;
}

QImage RulerPicture(QSize size, bool vertical) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(SliderTransparentColour);
    const int length = vertical ? size.height() : size.width();
    const int width = vertical ? size.width() : size.height();
    // A width of 10 puts the groove at 3 to 6, a width of 8 at 2 to 5.
    const int grooveStart = (width - 4) / 2;
    for (int along = 0; along < length; ++along)
        for (int across = 0; across < 4; ++across) {
            const QRgb colour = GroovePixel(along, across, length);
            if (vertical)
                picture.setPixel(grooveStart + across, along, colour);
            else
                picture.setPixel(along, grooveStart + across, colour);
        }
    return picture;
}

} // namespace

QImage BuiltInSliderPicture(SliderPicture which) {
    switch (which) {
    case SliderPicture::HThumb:
        return ThumbPicture(slider_design::HThumbPicture, InHThumbState);
    case SliderPicture::HRuler:
        return RulerPicture(slider_design::HRulerPicture, false);
    case SliderPicture::VThumb:
        return ThumbPicture(slider_design::VThumbPicture, InVThumbState);
    case SliderPicture::VRuler:
        return RulerPicture(slider_design::VRulerPicture, true);
    }
    return {};
}

QImage WithOliveTransparent(const QImage& picture) {
    // The cast of the scan line below needs this format, with one QRgb per pixel.
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        // qRgb sets alpha to 255, so the comparison goes by colour alone, whatever alpha the pixel
        // had.
        for (int x = 0; x < result.width(); ++x)
            if (qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) == SliderTransparentColour)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return result;
}

} // namespace kavro
