#include "import/tag_names.h"

#include "scripted_dialogs.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace kavro {
namespace {

namespace fs = std::filesystem;

// An ID3v2.3 tag of Latin-1 text frames.
std::string Id3v2(const std::string& artist, const std::string& album, const std::string& title) {
    std::string frames;
    for (const auto& [id, text] : {std::pair{"TPE1", artist}, {"TALB", album}, {"TIT2", title}}) {
        const std::size_t size = text.size() + 1; // the encoding byte first
        frames += id;
        frames += {char(size >> 24), char(size >> 16), char(size >> 8), char(size), 0, 0, 0};
        frames += text;
    }
    const std::size_t size = frames.size(); // below 128: one synchsafe byte
    return std::string("ID3\x03\0\0\0\0\0", 9) + char(size) + frames;
}

// An ID3v1 tag, the last 128 bytes of a file.
std::string Id3v1(const std::string& artist, const std::string& album, const std::string& title) {
    const auto field = [](std::string text) {
        text.resize(30, '\0');
        return text;
    };
    return "TAG" + field(title) + field(artist) + field(album) + std::string(4 + 30, '\0') + '\xFF';
}

std::string Junk(long bytes) {
    return std::string(static_cast<std::size_t>(bytes), '\0');
}

std::vector<std::string> Names(const PatternNames& names) {
    return {names.artist, names.album, names.track};
}

// ReadTagNames on a thread of its own, owning all it uses: a read that blocks for ever fails
// the test instead of hanging it.
std::optional<std::vector<PatternNames>> ReadWithin(std::vector<std::string> files) {
    auto done = std::make_shared<std::promise<std::vector<PatternNames>>>();
    std::future<std::vector<PatternNames>> answer = done->get_future();
    std::thread([done, files = std::move(files)] {
        ScriptedDialogs dialogs;
        done->set_value(ReadTagNames(files, dialogs));
    }).detach();
    if (answer.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        return std::nullopt;
    return answer.get();
}

// Tags are found where they are kept: at the start, and in the last bytes; a file that holds no
// MPEG stream is not searched through for a tag after its first TagWindow bytes.
TEST(ReadTagNames, FindsTagsWhereTheyAreKeptOnly) {
    TempFolder folder;
    const struct {
        const char* name;
        std::string contents;
        std::vector<std::string> names;
    } cases[] = {
        {"v2.mp3",
         Id3v2("Mira", "Blue Hour", "Rain") + Junk(4 * TagWindow),
         {"Mira", "Blue Hour", "Rain"}},
        {"v1.mp3", Junk(4 * TagWindow) + Id3v1("Zed", "Red", "Snow"), {"Zed", "Red", "Snow"}},
        {"behind junk.mp3",
         Junk(TagWindow / 2) + Id3v2("Abe", "Near", "Soon") + Junk(TagWindow),
         {"Abe", "Near", "Soon"}},
        {"deep in junk.mp3",
         Junk(3 * TagWindow) + Id3v2("Lost", "Lost", "Lost") + Junk(2 * TagWindow),
         {"", "", ""}},
        {"none.mp3", Junk(1000), {"", "", ""}},
        {"empty.mp3", "", {"", "", ""}},
    };
    std::vector<std::string> files;
    for (const auto& c : cases)
        files.push_back(folder.write(c.name, c.contents));
    const std::optional<std::vector<PatternNames>> read = ReadWithin(files);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Names((*read)[i]), cases[i].names) << cases[i].name;
}

// A name that is no regular file, even one that turned into a pipe after the folder was
// listed, has no tags and keeps nothing waiting.
TEST(ReadTagNames, OnlyRegularFilesAreOpened) {
    TempFolder folder;
    ASSERT_EQ(mkfifo(folder.file("pipe.mp3").c_str(), 0600), 0);
    fs::create_directory(folder.path() / "folder.mp3");
    const std::string tagged = folder.write("tagged.mp3", Id3v2("A", "B", "C"));
    const std::optional<std::vector<PatternNames>> read = ReadWithin(
        {folder.file("pipe.mp3"), folder.file("folder.mp3"), folder.file("missing.mp3"), tagged});
    ASSERT_TRUE(read) << "a read still waits";
    ASSERT_EQ(read->size(), 4u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Names((*read)[i]), (std::vector<std::string>{"", "", ""})) << i;
    EXPECT_EQ(Names((*read)[3]), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(ReadTagNames, ReportsItsProgressAndCancelEndsIt) {
    TempFolder folder;
    const std::vector<std::string> files = {folder.write("a.mp3", Id3v2("A", "B", "C")),
                                            folder.write("b.mp3", Id3v2("D", "E", "F"))};
    ScriptedDialogs dialogs;
    EXPECT_EQ(ReadTagNames(files, dialogs).size(), 2u);
    EXPECT_EQ(dialogs.progressTitles, std::vector<std::string>{"Fill blank names from tags"});
    EXPECT_EQ(dialogs.progressOpen, 0);
    ASSERT_FALSE(dialogs.progress.empty());
    EXPECT_EQ(dialogs.progress[0].text, "File 1 of 2: a.mp3");

    ScriptedDialogs cancelling;
    cancelling.cancelAtReport = 0;
    EXPECT_TRUE(ReadTagNames(files, cancelling).empty());
    EXPECT_EQ(cancelling.progressOpen, 0);
}

} // namespace
} // namespace kavro
