// MP3 files with pictures in their tags, and pictures of one colour, for the insert's covers.
#pragma once

#include <QColor>
#include <QImage>

#include <string>
#include <utility>
#include <vector>

namespace kavro::test {

// A JPEG file's bytes: a picture of one colour.
std::string ColourJpeg(const QColor& colour, int width = 48, int height = 48);

// Writes a lame-made MP3 file of a short tone whose ID3v2 tag holds these pictures, each an
// ID3v2 picture type (3 is the front cover) and JPEG bytes; false when it cannot.
bool WriteCoveredMp3(const std::string& path,
                     const std::vector<std::pair<int, std::string>>& pictures);

// Whether the picture is, all over, close to colour (JPEG changes it a little).
bool IsColour(const QImage& image, const QColor& colour);
bool IsNear(QRgb pixel, const QColor& colour);

} // namespace kavro::test
