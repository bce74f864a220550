/*
 * Finds pictures for a track in two independent ways: from the ID3v2 tag inside its file, or from
 * picture files lying in its folder. The first hands back the picture's bytes, the second only
 * paths, without opening the files. Neither keeps anything between calls.
 */
#include "covers/track_picture.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/native_path.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tfilestream.h>

#include <algorithm>
#include <cctype>

namespace kavro {
namespace {

bool SameLetters(const std::string& name, const char* wanted) {
    // With both ends given, equal also compares the lengths, so cover.jpg.bak does not match
    // cover.jpg.
    return std::equal(name.begin(), name.end(), wanted,
                      wanted + std::char_traits<char>::length(wanted), [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

} // namespace

std::optional<TrackPicture> EmbeddedPicture(const std::string& trackPath) {
    const int fd = OpenRegularFile(trackPath);
    if (fd < 0)
        return std::nullopt;
    TagLib::FileStream stream(fd, true); // closes the descriptor
    if (!stream.isOpen()) {
        // A stream that did not open has not taken the descriptor over, so it is closed here.
        CloseDescriptor(fd);
        return std::nullopt;
    }
    // The file uses the stream without owning it, so it is declared later and destroyed first. The
    // false skips reading the audio properties, which are not needed.
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    TagLib::ID3v2::Tag* tag = file.isValid() ? file.ID3v2Tag() : nullptr;
    if (!tag)
        return std::nullopt;
    using Picture = TagLib::ID3v2::AttachedPictureFrame;
    const Picture* chosen = nullptr;
    for (const TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
        const auto* picture = dynamic_cast<const Picture*>(frame);
        if (!picture || picture->picture().isEmpty())
            continue;
        // The first usable picture is replaced only by a front cover, and a front cover by
        // nothing: of back, front A and front B, A is chosen.
        if (!chosen ||
            (picture->type() == Picture::FrontCover && chosen->type() != Picture::FrontCover))
            chosen = picture;
    }
    if (!chosen)
        return std::nullopt;
    const TagLib::ByteVector& data = chosen->picture();
    std::string mimeType = chosen->mimeType().to8Bit(true);
    std::transform(mimeType.begin(), mimeType.end(), mimeType.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The bytes are copied out by length, as they may hold zeros and the frame goes away with
    // file.
    return TrackPicture{std::string(data.data(), data.size()), std::move(mimeType)};
}

std::vector<std::string> PicturesBeside(const std::string& trackPath) {
    const std::string native = NativePath(trackPath);
    const std::size_t slash = native.rfind('/');
    // Keeps the slash: music/a.mp3 gives music/, while a bare a.mp3 gives an empty folder, listed
    // as "." but not put before the names.
    const std::string folder = slash == std::string::npos ? "" : native.substr(0, slash + 1);
    const FolderEntries entries = ListFolder(folder.empty() ? "." : folder);
    std::vector<std::string> pictures;
    // The wanted names form the outer loop, so each cover.jpg precedes each folder.jpg whatever
    // order the folder lists them in.
    for (const char* wanted : {"cover.jpg", "folder.jpg"})
        for (const std::string& name : entries.files)
            if (SameLetters(name, wanted))
                pictures.push_back(folder + name);
    return pictures;
}

} // namespace kavro
