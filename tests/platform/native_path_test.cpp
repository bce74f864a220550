#include "platform/native_path.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace kavro {
namespace {

namespace fs = std::filesystem;

struct PathCase {
    const char* label;
    std::vector<std::string> files; // made in the test's folder, "/" between folders
    std::string path;               // below the folder, as the program is given it
    std::string read;               // what NativePath makes of it
};

// A path that exists is taken in the form it exists in, its backslashes as slashes first, then
// as written; only one that exists in neither has its components matched without regard to
// case.
TEST(NativePathTest, ExistingPathsAsTheyExistOthersMatched) {
    const PathCase cases[] = {
        {"both folders", {"b\\s/M.LST", "b/s/M.LST"}, "b\\s/M.LST", "b/s/M.LST"},
        {"only the backslash folder", {"b\\s/M.LST"}, "b\\s/M.LST", "b\\s/M.LST"},
        {"new file beside both folders", {"b\\s/M.LST", "b/s/M.LST"}, "b\\s/N.LST", "b/s/N.LST"},
        {"new file in the backslash folder", {"b\\s/M.LST"}, "b\\s/N.LST", "b/s/N.LST"},
        {"only the slash folders", {"b/s/M.LST"}, "b\\s/M.LST", "b/s/M.LST"},
        {"stored path in capitals", {"b/s/m.lst"}, "B\\S\\M.LST", "b/s/m.lst"},
        {"other case of the file", {"BEST.M3C"}, "best.m3c", "BEST.M3C"},
        {"exact name beside another case", {"BEST.M3C", "best.m3c"}, "best.m3c", "best.m3c"},
        {"nothing matches", {"x/y"}, "a\\b", "a/b"},
    };
    for (const PathCase& c : cases) {
        TempFolder folder;
        for (const std::string& file : c.files)
            folder.write(file, "x");
        const std::string base = folder.path().string() + "/";
        EXPECT_EQ(NativePath(base + c.path), base + c.read) << c.label;
    }
}

} // namespace
} // namespace kavro
