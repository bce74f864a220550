/*
 * Checks how a Windows library name is turned into a native one and then loaded, looked up and
 * freed. NativeLibraryPath is tested on text alone; the other tests load copies of the fake
 * decoder, with LibraryLoaded showing which copy is in the process. Each successful load is paired
 * with a free, so that a copy does not stay loaded for later tests.
 */
#include "fake_decoder.h"
#include "platform/dynamic_library.h"
#include "player_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace kavro::test {
namespace {

struct NativeCase {
    std::string path;
    std::string native;
};

// Found by GoogleTest through the argument's namespace, so a case is shown by its path.
void PrintTo(const NativeCase& c, std::ostream* os) {
    *os << '"' << c.path << '"';
}

class NativeLibraryPathTest : public ::testing::TestWithParam<NativeCase> {};

TEST_P(NativeLibraryPathTest, MapsTheWindowsName) {
    EXPECT_EQ(NativeLibraryPath(GetParam().path), GetParam().native);
}

// A file name ending in .dll, in either case, gets "lib" in front and .so at the end, with the
// stem's case kept. The prefix goes after a bare drive colon too. A folder called x.dll and a name
// that is only ".dll" stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, NativeLibraryPathTest,
    ::testing::Values(NativeCase{"C:\\nowhere\\mpegdll.dll", "C:/nowhere/libmpegdll.so"},
                      NativeCase{"C:mpegdll.dll", "C:libmpegdll.so"},
                      NativeCase{"/nowhere/lib/MPEGDLL.DLL", "/nowhere/lib/libMPEGDLL.so"},
                      NativeCase{"/nowhere/lib/other.so", "/nowhere/lib/other.so"},
                      NativeCase{"/nowhere/x.dll/y", "/nowhere/x.dll/y"},
                      NativeCase{"/nowhere/.dll", "/nowhere/.dll"}));

TEST(DynamicLibrary, BareNameIsFoundBesideTheProgram) {
    const std::string beside = ProgramFolderOfTests() + "/" + LibraryFile;
    // Has to hold first, or the check after loading would prove nothing about this load.
    ASSERT_FALSE(LibraryLoaded(beside));
    LibraryHandle library = LoadDynamicLibrary("mpegdll.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(LibraryLoaded(beside));
    FreeDynamicLibrary(library);
    EXPECT_FALSE(LibraryLoaded(beside));
}

TEST(DynamicLibrary, RelativePathIsTakenFromTheWorkingFolder) {
    QTemporaryDir folder;
    std::filesystem::create_directory(folder.path().toStdString() + "/sub");
    const std::string copy = CopyDecoder(FakeDecoderFolder(), folder.path().toStdString() + "/sub");
    ScopedWorkingFolder inside(folder.path().toStdString());
    LibraryHandle library = LoadDynamicLibrary("sub\\mpegdll.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(LibraryLoaded(copy));
    FreeDynamicLibrary(library);
}

TEST(DynamicLibrary, EntriesAreLookedUpByName) {
    LibraryHandle library = LoadDynamicLibrary(FakeDecoderFolder() + "/mpegdll.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_NE(DynamicLibraryEntry(library, "LastError"), nullptr);
    // Entry names are matched with regard to case, unlike the .dll ending.
    EXPECT_EQ(DynamicLibraryEntry(library, "lasterror"), nullptr);
    EXPECT_EQ(DynamicLibraryEntry(nullptr, "LastError"), nullptr);
    FreeDynamicLibrary(library);
}

TEST(DynamicLibrary, FilesThatAreNoLibraryDoNotLoad) {
    QTemporaryDir folder;
    const std::string name = folder.path().toStdString() + "/libmpegdll.so";
    // The temporary stream closes at the end of this statement, so the text is written before the
    // load tries the file.
    std::ofstream(name) << "not a library";
    EXPECT_EQ(LoadDynamicLibrary(folder.path().toStdString() + "/mpegdll.dll"), nullptr);
    EXPECT_EQ(LoadDynamicLibrary(folder.path().toStdString() + "/absent.dll"), nullptr);
    EXPECT_EQ(LoadDynamicLibrary(""), nullptr);
}

} // namespace
} // namespace kavro::test
