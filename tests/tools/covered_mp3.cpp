/*
 * Makes the material for the cover tests: JPEG pictures of one colour, MP3 files carrying them in
 * their tags, and a colour check that allows for JPEG's losses.
 */
#include "covered_mp3.h"

#include "tone_mp3.h"

#include <QBuffer>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <cstdlib>

namespace kavro::test {

std::string ColourJpeg(const QColor& colour, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes.toStdString();
}

bool WriteCoveredMp3(const std::string& path,
                     const std::vector<std::pair<int, std::string>>& pictures) {
    // Encoding comes first because TagLib then opens the file made here to add the tag.
    if (!encode_mp3(steady_tone({{0.5, 440, 8000}}), 2, {"-b", "128"}, path))
        return false;
    TagLib::MPEG::File file(path.c_str(), false);
    // The true creates the tag when the file has none, so frames can be added below.
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    for (const auto& [type, jpeg] : pictures) {
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType("image/jpeg");
        frame->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(type));
        frame->setPicture(TagLib::ByteVector(jpeg.data(), static_cast<unsigned>(jpeg.size())));
        // The tag takes over the frame and deletes it, so there is no delete here.
        tag->addFrame(frame);
    }
    return file.save(TagLib::MPEG::File::ID3v2);
}

bool IsNear(QRgb pixel, const QColor& colour) {
    // Each channel may be off by up to 23 in either direction.
    return std::abs(qRed(pixel) - colour.red()) < 24 &&
           std::abs(qGreen(pixel) - colour.green()) < 24 &&
           std::abs(qBlue(pixel) - colour.blue()) < 24;
}

bool IsColour(const QImage& image, const QColor& colour) {
    if (image.isNull())
        return false;
    // Samples two corners and the centre: (0,0), (24,24) and (47,47) for a picture of 48 by 48.
    for (const QPoint at : {QPoint(0, 0), QPoint(image.width() / 2, image.height() / 2),
                            QPoint(image.width() - 1, image.height() - 1)})
        if (!IsNear(image.pixel(at), colour))
            return false;
    return true;
}

} // namespace kavro::test
