#pragma once

#include <QByteArray>
#include <QImage>

#include <string>
#include <vector>

class QPagedPaintDevice;

namespace kavro {

class TSong;

// What a CD insert shows: a title, the selection's tracks, numbered from 1, and the covers of
// their albums (AlbumCovers); with covers the front shows them, and the tracks go on the back.
struct InsertContent {
    std::string title;
    std::vector<const TSong*> songs;
    std::vector<QImage> covers;
};

enum class InsertPaper {
    FacePages, // each page the size of its face with room for the marks around it (a PDF)
    AsGiven,   // the device's own paper, each face at its top left (a printer)
};

// Draws the insert, a face a page (InsertPages), with crop marks at the corners of each face
// and fold marks at the tray card's spines. Names too long for their line end in an ellipsis.
void PaintInsert(QPagedPaintDevice& device, const InsertContent& content, InsertPaper paper);

// The insert as the bytes of a PDF file of face-sized pages.
QByteArray InsertPdf(const InsertContent& content);

} // namespace kavro
