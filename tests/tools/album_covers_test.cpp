/*
 * Checks where an album's cover comes from, how covers are gathered for a list of tracks, and how
 * the insert lays them out. The cover tests write MP3 files and JPEG pictures in flat colours into
 * a temporary folder, so the colour that comes back tells which source was chosen. The layout
 * tests need no files: they compare the squares and pages computed for given numbers of covers and
 * tracks.
 */
#include "covered_mp3.h"
#include "state_fixture.h"
#include "temp_folder.h"
#include "tools/album_covers.h"
#include "tools/insert_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kavro {
namespace {

using test::ColourJpeg;
using test::IsColour;

constexpr int FrontCover = 3, OtherPicture = 0, BackCover = 4;

// Tracks on a drive that is there and on a CD that is not.
class AlbumCoversTest : public StateTest {
protected:
    AlbumCoversTest() {
        // The only source path stands at index 1 with a count of 1, so paths are counted from 1.
        state.settings.SourcePaths[1] = folder.path().string() + "/";
        state.settings.SourcePathCount = 1;
    }
    const TSong* track(const std::string& cdid, const std::string& file, const std::string& album) {
        TSong* song = addTrack(cdid, file, "Artist", "Track", 200, 0);
        song->Album = HeapText(album);
        return song;
    }
    // Makes the parent folders first, since a name such as a/bare.mp3 lies in a folder that may
    // not exist yet. A failed write is only recorded as a test failure, and the path is returned
    // anyway.
    std::string mp3(const std::string& name,
                    const std::vector<std::pair<int, std::string>>& pictures) {
        const std::string path = folder.file(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(test::WriteCoveredMp3(path, pictures)) << name;
        return path;
    }

    TempFolder folder;
};

TEST_F(AlbumCoversTest, TheFrontCoverInTheTagElseTheFolderPicture) {
    const std::string red = ColourJpeg(Qt::red), blue = ColourJpeg(Qt::blue);
    // Colours are placed so that a wrong choice shows: in front.mp3 the red front cover lies
    // between two blue pictures, so taking the first or the last one would fail.
    const std::vector<std::pair<std::string, std::vector<std::pair<int, std::string>>>> tagged = {
        {"front.mp3", {{BackCover, blue}, {FrontCover, red}, {OtherPicture, blue}}},
        {"first.mp3", {{OtherPicture, red}, {BackCover, blue}}}, // no front: the first
    };
    for (const auto& [name, pictures] : tagged)
        EXPECT_TRUE(IsColour(TrackCover(mp3(name, pictures)), Qt::red)) << name;

    // Without a picture in the tag: cover.jpg, then folder.jpg, in any letter case.
    const std::string bare = mp3("a/bare.mp3", {});
    EXPECT_TRUE(TrackCover(bare).isNull());
    folder.write("a/Folder.JPG", ColourJpeg(Qt::green));
    EXPECT_TRUE(IsColour(TrackCover(bare), Qt::green));
    folder.write("a/COVER.jpg", ColourJpeg(Qt::yellow));
    EXPECT_TRUE(IsColour(TrackCover(bare), Qt::yellow));
    // The tag's picture comes before the folder's.
    EXPECT_TRUE(IsColour(TrackCover(mp3("a/tagged.mp3", {{FrontCover, red}})), Qt::red));
    // A folder picture that is no picture is passed over.
    folder.write("a/COVER.jpg", "not a picture");
    EXPECT_TRUE(IsColour(TrackCover(bare), Qt::green));

    // A large cover is kept at what the front prints.
    const QImage large =
        TrackCover(mp3("large.mp3", {{FrontCover, ColourJpeg(Qt::red, 3000, 1500)}}));
    // The sides keep their ratio: 1500 * 1417 / 3000 is 708.5, of which 708 whole pixels remain.
    EXPECT_EQ(large.size(), QSize(1417, 708));
}

TEST_F(AlbumCoversTest, OneCoverAnAlbumOfTheFilesAtHandWithoutAskingForACd) {
    mp3("one1.mp3", {{FrontCover, ColourJpeg(Qt::red)}});
    mp3("one2.mp3", {{FrontCover, ColourJpeg(Qt::blue)}});
    mp3("none.mp3", {});
    mp3("two.mp3", {{FrontCover, ColourJpeg(Qt::green)}});
    // An album is known by its CD and its name, ignoring case and outer spaces. Three covers
    // result: A's One takes red from its first track and not blue from its second, B's Two passes
    // over none.mp3 and takes green, and C's One counts separately.
    const std::vector<const TSong*> songs = {
        track("X", "missing.mp3", "Away"), // its CD is not in a drive
        track("A", "one1.mp3", "One"),
        track("B", "none.mp3", "Two"),   // no cover: the album's next track may have one
        track("A", "one2.mp3", " one "), // the same album
        track("B", "two.mp3", "TWO"),
        track("C", "one1.mp3", "One"), // another CD's album of that name
    };
    const std::vector<QImage> covers = AlbumCovers(state.settings, songs);
    ASSERT_EQ(covers.size(), 3u);
    EXPECT_TRUE(IsColour(covers[0], Qt::red));
    EXPECT_TRUE(IsColour(covers[1], Qt::green));
    EXPECT_TRUE(IsColour(covers[2], Qt::red));
    EXPECT_TRUE(dialogs.asked.empty());

    std::vector<const TSong*> many;
    // Twelve CDs with the same album name count as twelve albums, so the result is held to
    // MaxInsertCovers.
    for (int i = 0; i < 12; ++i)
        many.push_back(track("CD" + std::to_string(i), "one1.mp3", "Album"));
    EXPECT_EQ(AlbumCovers(state.settings, many).size(), MaxInsertCovers);
}

TEST(CoverMosaic, OneCoverWholeElseAGridWithNoCoverBesideItself) {
    using Cells = std::vector<CoverCell>;
    EXPECT_EQ(CoverMosaic(0), Cells{});
    EXPECT_EQ(CoverMosaic(1), (Cells{{0, 0, 0, 120}}));
    // A cell gives cover, left, top and size within a square of 120. Two covers are set crosswise,
    // 0 1 over 1 0, so that neither lies beside or below itself.
    EXPECT_EQ(CoverMosaic(2),
              (Cells{{0, 0, 0, 60}, {1, 60, 0, 60}, {1, 0, 60, 60}, {0, 60, 60, 60}}));
    const std::vector<std::pair<int, std::vector<int>>> grids = {
        {3, {0, 1, 2, 0}},
        {4, {0, 1, 2, 3}},
        {5, {0, 1, 2, 3, 4, 0, 1, 2, 3}},
        {7, {0, 1, 2, 3, 4, 5, 6, 0, 1}},
        {9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& [covers, order] : grids) {
        const Cells cells = CoverMosaic(covers);
        ASSERT_EQ(cells.size(), order.size()) << covers;
        const int side = covers <= 4 ? 2 : 3;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].cover, order[i]) << covers << " covers, square " << i;
            EXPECT_DOUBLE_EQ(cells[i].size, 120.0 / side);
            // Square 5 in a grid of three is in column 2 and row 1, which gives left 80, top 40
            // and size 40.
            EXPECT_DOUBLE_EQ(cells[i].left, static_cast<double>(i % side) * 120 / side);
            EXPECT_DOUBLE_EQ(cells[i].top, static_cast<double>(i / side) * 120 / side);
            if (i % side > 0) {
                EXPECT_NE(cells[i].cover, cells[i - 1].cover) << covers << " " << i;
            }
            // The first row has nothing above it, and i is unsigned, so i - side would wrap round
            // there.
            if (i >= static_cast<std::size_t>(side)) {
                EXPECT_NE(cells[i].cover, cells[i - side].cover) << covers << " " << i;
            }
        }
    }
}

TEST(InsertPages, WithCoversEveryTrackGoesOnTheTrayCards) {
    constexpr auto Front = InsertFace::Front;
    constexpr auto Back = InsertFace::Back;
    EXPECT_EQ(InsertPages(0, InsertFront::Covers), (std::vector<InsertPage>{{Front, 0, 0}}));
    EXPECT_EQ(InsertPages(4, InsertFront::Covers),
              (std::vector<InsertPage>{{Front, 0, 0}, {Back, 0, 4}}));
    // A page is a face, its first track and its number of tracks. The front holds none and a tray
    // card takes 50, so 51 tracks need a second card with one track on it.
    EXPECT_EQ(InsertPages(51, InsertFront::Covers),
              (std::vector<InsertPage>{{Front, 0, 0}, {Back, 0, 50}, {Back, 50, 1}}));
}

} // namespace
} // namespace kavro
