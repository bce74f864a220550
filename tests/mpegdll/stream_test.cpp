// Stream mode: the caller's bytes through the six callbacks, seekable or not.
#include "library_fixture.h"

#include <algorithm>
#include <cstring>

namespace kavro::test {
namespace {

// An MP3 file held in memory, counting how the library uses it.
struct MemoryStream {
    std::string data;
    bool nonseekable = false;
    // Offset of the next byte to hand out. Opening and restarting set it to 0, and seek keeps it
    // between 0 and data.size(), so the remainder computed in read is not negative.
    int64_t position = 0;
    int opened = 0;
    int closed = 0;

    // The callbacks are static and have no this. The user pointer that open_stream passes is the
    // stream itself, so it leads back to the counters and the data.
    static MemoryStream& of(void* user) { return *static_cast<MemoryStream*>(user); }

    static void open(void* user, uint8_t* nonseekable, void** context) {
        MemoryStream& s = of(user);
        // The tests compare this count with closed and not with 1, so the library may open the
        // stream several times as long as it closes it as often.
        ++s.opened;
        s.position = 0;
        *nonseekable = s.nonseekable ? 1 : 0;
        *context = &s;
    }
    static void close(void* user, void* context) {
        // open stored the stream's own address as the context, so equality with user shows that
        // the library hands the context back unchanged.
        EXPECT_EQ(context, user);
        ++of(user).closed;
    }
    static void restart(void* user, void*, uint8_t* res) {
        of(user).position = 0;
        *res = 1;
    }
    static void read(void* user, void*, void* buffer, int32_t wanted, int32_t* got, uint8_t* res) {
        MemoryStream& s = of(user);
        // A read near the end is cut short and one at the end gives 0 bytes, both reported as
        // success. With 1000 bytes, position 900 and 400 wanted, this call gives 100 and the next
        // gives 0.
        const int64_t n =
            std::min<int64_t>(wanted, static_cast<int64_t>(s.data.size()) - s.position);
        std::memcpy(buffer, s.data.data() + s.position, static_cast<size_t>(n));
        s.position += n;
        *got = static_cast<int32_t>(n);
        *res = 1;
    }
    static void seek(void* user, void*, int32_t offset, int32_t method, int32_t* res) {
        MemoryStream& s = of(user);
        // Method 0 counts from the start, 1 from the current position, and other values from the
        // end. With 1000 bytes, method 2 and offset -128 lead to 872.
        const int64_t base = method == 0 ? 0 : method == 1 ? s.position : s.data.size();
        const int64_t target = base + offset;
        // The end itself is a valid target. A refused seek returns before the assignment, so the
        // position stays where it was.
        if (target < 0 || target > static_cast<int64_t>(s.data.size())) {
            *res = -1;
            return;
        }
        s.position = target;
        *res = static_cast<int32_t>(target);
    }
    static void size(void* user, void*, int32_t* res) {
        *res = static_cast<int32_t>(of(user).data.size());
    }
};

class StreamMode : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        const std::string file = folder.file("in.mp3");
        // Index 2 is the vbr entry, so this test depends on the order of the table in mp3_kinds().
        ASSERT_TRUE(make_mp3(mp3_kinds()[2], 2.0, file)); // VBR with its header
        stream.data = TempFolder::read(file);
        reference = *full_decode(file);
    }

    // Opens without a file name and with mode 1, the stream mode. A null seek stands for a source
    // that offers no seek callback; the other callbacks stay in place.
    int32_t open_stream(mpegdll_seek_proc seek = MemoryStream::seek) {
        Open(nullptr, 1, MemoryStream::open, MemoryStream::close, MemoryStream::restart,
             MemoryStream::read, seek, MemoryStream::size, &stream);
        return LastError();
    }

    MemoryStream stream;
    Pcm reference;
};

TEST_F(StreamMode, SeekableStreamPlaysAndMeasuresAsItsFile) {
    ASSERT_EQ(open_stream(), MPEGDLL_OK);
    EXPECT_EQ(GetLength(), reference.length_ms());
    EXPECT_TRUE(same_pcm(play_to_pcm(), reference.bytes));
    Seek(GetLength() / 2);
    EXPECT_EQ(LastError(), MPEGDLL_OK);
    Close();
    EXPECT_EQ(stream.opened, stream.closed);
    EXPECT_GE(stream.opened, 1);
}

TEST_F(StreamMode, NonSeekableStreamPlaysFromItsStartOnly) {
    // Two ways to be non-seekable: the flag set by the open callback although seek exists, then a
    // clear flag with no seek callback at all. Both must behave alike.
    for (bool flagged : {true, false}) {
        SCOPED_TRACE(flagged ? "flagged non-seekable" : "no seek callback");
        stream.nonseekable = flagged;
        ASSERT_EQ(open_stream(flagged ? MemoryStream::seek : nullptr), MPEGDLL_OK);
        // The refused seek comes before Play, so the full comparison below also shows that it left
        // the stream at its start.
        Seek(100);
        EXPECT_EQ(LastError(), MPEGDLL_ERR_NONSEEKABLE);
        const std::string pcm = folder.file("out.pcm");
        SetOutputDevice(MPEGDLL_DEVICE_PCMFILE, pcm.c_str());
        uint8_t ended = 0;
        ASSERT_EQ(Play(0, 0, &ended), 0);
        ASSERT_TRUE(wait_for_end(ended));
        EXPECT_TRUE(same_pcm(TempFolder::read(pcm), reference.bytes));
        // The rewind callback lets it play again, with the same samples.
        ended = 0;
        // Restart reports its end through the flag given to Play. It was cleared just before, or
        // wait_for_end would see the first play's end and return at once.
        Restart();
        EXPECT_EQ(LastError(), MPEGDLL_OK);
        ASSERT_TRUE(wait_for_end(ended));
        // Equality with a single decode also shows that the second play replaced the output file's
        // contents instead of adding to them.
        EXPECT_TRUE(same_pcm(TempFolder::read(pcm), reference.bytes));
        Close();
        EXPECT_EQ(stream.opened, stream.closed);
    }
}

TEST_F(StreamMode, MissingCallbacksOrAnEmptyStreamAreInputErrors) {
    // Without restart and read callbacks the call must fail before it touches the stream, hence
    // the count of 0 opens.
    Open(nullptr, 1, MemoryStream::open, MemoryStream::close, nullptr, nullptr, nullptr, nullptr,
         &stream);
    EXPECT_EQ(LastError(), MPEGDLL_ERR_INPUT);
    EXPECT_EQ(stream.opened, 0);
    stream.data.clear();
    EXPECT_EQ(open_stream(), MPEGDLL_ERR_INPUT);
    // An empty stream may be opened to find out that it holds nothing, but each open still needs
    // its close.
    EXPECT_EQ(stream.opened, stream.closed);
    // Only the low byte of the mode counts: 0x100 is file mode, which needs a name.
    Open(nullptr, 0x100, MemoryStream::open, MemoryStream::close, MemoryStream::restart,
         MemoryStream::read, MemoryStream::seek, MemoryStream::size, &stream);
    EXPECT_EQ(LastError(), MPEGDLL_ERR_INPUT);
}

} // namespace
} // namespace kavro::test
