// The cover the desktop is shown for a track: the MP3 file's own picture, written once into the
// cache, or a cover.jpg or folder.jpg beside the file.
#include "mpris/cover_art.h"
#include "temp_folder.h"
#include "tone_mp3.h"

#include <gtest/gtest.h>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace kavro::test {
namespace {

namespace fs = std::filesystem;
using PictureType = TagLib::ID3v2::AttachedPictureFrame::Type;

// A picture to embed in a test track. The MIME type matters beyond the tag: the cached file's
// extension follows it, .jpg for the default and .png for image/png.
struct Embedded {
    PictureType type;
    std::string bytes;
    std::string mimeType = "image/jpeg";
};

// The tone is encoded once for the suite and copied for each track, while the album and cache
// folders belong to a single test. No test makes the cache folder, so CoverPicture has to.
class CoverArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(encode_mp3(steady_tone({{0.2, 440, 8000}}), 2, {}, tone.file("tone.mp3")));
    }

    // A copy of the tone in the album folder, with these pictures in its ID3v2 tag.
    std::string track(const std::string& name, const std::vector<Embedded>& pictures = {}) {
        fs::create_directories(album);
        const std::string path = (album / name).string();
        fs::copy_file(tone.file("tone.mp3"), path, fs::copy_options::overwrite_existing);
        if (!pictures.empty()) {
            // The false skips reading the audio properties, which tagging does not need.
            TagLib::MPEG::File file(path.c_str(), false);
            for (const Embedded& picture : pictures) {
                // The tag takes ownership of the frame in addFrame, so it is made with new and
                // never deleted here.
                auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
                frame->setType(picture.type);
                frame->setMimeType(picture.mimeType);
                frame->setPicture(TagLib::ByteVector(picture.bytes.data(),
                                                     static_cast<unsigned>(picture.bytes.size())));
                // The true creates the ID3v2 tag when the file has none. Frames go in by the order
                // of the list, which the test for the first picture relies on.
                file.ID3v2Tag(true)->addFrame(frame);
            }
            EXPECT_TRUE(file.save());
        }
        return path;
    }
    void beside(const std::string& name, const std::string& contents = "JFIF") {
        fs::create_directories(album);
        folder.write("album/" + name, contents);
    }
    std::optional<std::string> cover(const std::string& path) {
        return CoverPicture(path, cache.string());
    }
    static std::string read(const std::string& path) { return TempFolder::read(path); }

    // Static because SetUpTestSuite fills it before a test object exists; the tests only copy from
    // it.
    static inline TempFolder tone;
    TempFolder folder;
    // Both paths are built from folder, which must therefore stay declared before them.
    fs::path album = folder.path() / "album";
    fs::path cache = folder.path() / "cache" / "kavro" / "covers";
};

TEST_F(CoverArtTest, TheFilesFrontCoverIsWrittenIntoTheCache) {
    // The front cover is put second, so taking simply the first picture would give the wrong
    // bytes.
    const std::string path = track("a.mp3", {{PictureType::BackCover, "back"},
                                             {PictureType::FrontCover, "front"},
                                             {PictureType::Artist, "artist"}});
    // A picture beside the file must lose to the embedded one.
    beside("cover.jpg");
    const std::optional<std::string> found = cover(path);
    ASSERT_TRUE(found);
    EXPECT_EQ(fs::path(*found).parent_path(), cache) << "the cache folder is made";
    EXPECT_EQ(fs::path(*found).extension(), ".jpg");
    EXPECT_EQ(read(*found), "front");
}

TEST_F(CoverArtTest, WithoutAFrontCoverTheFirstPictureIsTaken) {
    const std::string path =
        track("a.mp3", {{PictureType::Other, "other", "image/png"}, {PictureType::Artist, "x"}});
    const std::optional<std::string> found = cover(path);
    ASSERT_TRUE(found);
    EXPECT_EQ(fs::path(*found).extension(), ".png");
    EXPECT_EQ(read(*found), "other");
}

// The tracks of an album share one file, written once.
TEST_F(CoverArtTest, OnePictureIsWrittenOnceForAllItsTracks) {
    const std::string first = track("a.mp3", {{PictureType::FrontCover, "front"}});
    // The same bytes as the first track's picture, under another file name: the cache must go by
    // the picture, not by the track.
    const std::string second = track("b.mp3", {{PictureType::FrontCover, "front"}});
    const std::string other = track("c.mp3", {{PictureType::FrontCover, "another"}});
    const std::optional<std::string> found = cover(first);
    ASSERT_TRUE(found);
    const fs::file_time_type written = fs::last_write_time(*found);
    // Leaves a gap so that a second writing would show as a later file time.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(cover(second), found);
    EXPECT_EQ(fs::last_write_time(*found), written) << "not written again";
    EXPECT_NE(cover(other), found);
    // Three tracks with two different pictures leave two files.
    EXPECT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 2);
}

// The expected result is a file name within the album folder, or nothing when no listed file
// counts as a cover.
struct BesideCase {
    const char* label;
    std::vector<std::string> files; // beside the track
    std::optional<std::string> found;
};

TEST_F(CoverArtTest, WithoutAPictureOfItsOwnOneBesideTheFileIsTaken) {
    const BesideCase cases[] = {
        {"cover.jpg", {"cover.jpg"}, "cover.jpg"},
        {"folder.jpg", {"folder.jpg"}, "folder.jpg"},
        {"any letter case", {"Folder.JPG"}, "Folder.JPG"},
        {"cover before folder", {"folder.jpg", "Cover.jpg"}, "Cover.jpg"},
        {"other pictures are not covers", {"back.jpg", "cover.png", "cover.jpg.txt"}, {}},
        {"nothing", {}, {}},
    };
    for (const BesideCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Pictures left by the previous case would be found again, so the folder is cleared; track
        // and beside make it anew.
        fs::remove_all(album);
        const std::string path = track("a.mp3");
        for (const std::string& name : c.files)
            beside(name);
        const std::optional<std::string> found = cover(path);
        if (c.found) {
            ASSERT_TRUE(found);
            EXPECT_EQ(fs::path(*found), album / *c.found);
        } else {
            EXPECT_EQ(found, std::nullopt);
        }
    }
}

TEST_F(CoverArtTest, AFolderNamedLikeACoverIsNone) {
    const std::string path = track("a.mp3");
    // The name alone matches here, so the lookup has to check that it is a regular file.
    fs::create_directories(album / "cover.jpg");
    EXPECT_EQ(cover(path), std::nullopt);
}

// A cache that cannot be written leaves the picture beside the file.
TEST_F(CoverArtTest, ACacheThatCannotBeWrittenFallsBackToThePictureBeside) {
    const std::string path = track("a.mp3", {{PictureType::FrontCover, "front"}});
    beside("folder.jpg");
    // A plain file takes the place of a parent of the cache folder, so the folder cannot be
    // created, whatever rights the test runs with.
    folder.write("cache", "a file where the folder would be");
    EXPECT_EQ(cover(path), (album / "folder.jpg").string());
}

} // namespace
} // namespace kavro::test
