/*
 * Checks the bridge between the decoder's stream callbacks and the player's stream events. Opening
 * in stream mode hands the library six function pointers and a user pointer; the fake keeps them,
 * and the tests call them as the library would. Each callback finds its player through the user
 * pointer and either forwards to the matching event or, without a handler, answers a default.
 * Since the callbacks use plain bytes and pointers where the events use bool and references, the
 * tests also check that results come back through that conversion.
 */
#include "player/decoder_entries.h"
#include "player_fixture.h"

#include <array>

namespace kavro::test {
namespace {

using ::testing::ElementsAre;

// Opens in stream mode and hands out the callbacks the library was given.
class StreamTest : public PlayerTest {
protected:
    // Stream mode has to be set before Open, which chooses between file and callbacks. Clearing
    // after Load makes the log begin with Open.
    StreamTest() {
        player.SetFromStream(true);
        Load();
        fake->ClearCalls();
        player.Open();
    }

    // The cast checks nothing, so Entry must be the type that belongs to the index: 0 open, 1
    // close, 2 restart, 3 read, 4 seek, 5 size.
    template <class Entry> Entry Callback(int index) const {
        return reinterpret_cast<Entry>(fake->StreamCallback(index));
    }
    void* User() const { return fake->StreamUser(); }
};

TEST_F(StreamTest, OpenGivesTheLibraryTheCallbacksAndThePlayer) {
    // Stream mode passes no file name and a flag of 1, where opening a file passes its name and 0.
    EXPECT_THAT(fake->Calls(), ElementsAre("Open(null,1)", "GetLength"));
    EXPECT_EQ(User(), &player);
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(fake->StreamCallback(i), nullptr) << i;
}

TEST_F(StreamTest, WithoutHandlersTheCallbacksAnswerDefaults) {
    std::uint8_t nonseekable = 1;
    int marker = 0;
    // Starts as a non-null pointer, so the null found afterwards was written by the callback. The
    // nonseekable flag is left as it was given.
    void* context = &marker;
    Callback<decoder::OpenStreamEntry>(0)(User(), &nonseekable, &context);
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(nonseekable, 1);

    Callback<decoder::CloseStreamEntry>(1)(User(), &marker);

    std::uint8_t res = 1;
    Callback<decoder::RestartStreamEntry>(2)(User(), &marker, &res);
    EXPECT_EQ(res, 0);

    std::array<char, 8> buffer{};
    // An arbitrary count that must survive: without a handler the read reports failure through res
    // and does not write the number of bytes.
    std::int32_t read = 77;
    res = 1;
    Callback<decoder::ReadStreamEntry>(3)(User(), &marker, buffer.data(), 8, &read, &res);
    EXPECT_EQ(res, 0);
    EXPECT_EQ(read, 77);

    std::int32_t position = 5;
    Callback<decoder::SeekStreamEntry>(4)(User(), &marker, 10, 1, &position);
    // Without a handler, both seek and size answer -1 instead of leaving the 5 in place.
    EXPECT_EQ(position, -1);

    std::int32_t size = 5;
    Callback<decoder::StreamSizeEntry>(5)(User(), &marker, &size);
    EXPECT_EQ(size, -1);
}

TEST_F(StreamTest, CallbacksForwardToTheEvents) {
    int stream = 0;
    std::vector<std::string> seen;
    player.OnOpenStream = [&](bool& nonseekable, void*& context) {
        seen.push_back(nonseekable ? "open nonseekable" : "open");
        nonseekable = true;
        // This pointer must come back in the later calls; the handlers add "other" to their entry
        // when it does not.
        context = &stream;
    };
    player.OnCloseStream = [&](void* context) {
        seen.push_back(context == &stream ? "close" : "close other");
    };
    player.OnRestartStream = [&](void* context, bool& res) {
        seen.push_back(context == &stream ? "restart" : "restart other");
        res = true;
    };
    player.OnReadStream = [&](void* context, void* buffer, std::int32_t toRead, std::int32_t& read,
                              bool& res) {
        seen.push_back("read " + std::to_string(toRead) + (context == &stream ? "" : " other"));
        static_cast<char*>(buffer)[0] = 'M';
        read = 1;
        res = true;
    };
    player.OnSeekStream = [&](void*, std::int32_t numbytes, std::int32_t method,
                              std::int32_t& res) {
        seen.push_back("seek " + std::to_string(numbytes) + " " + std::to_string(method));
        res = 400;
    };
    player.OnGetStreamSize = [&](void*, std::int32_t& res) {
        seen.push_back("size");
        res = 123456;
    };

    std::uint8_t flag = 0;
    void* context = nullptr;
    Callback<decoder::OpenStreamEntry>(0)(User(), &flag, &context);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(context, &stream);

    // Reset before each call, so that a 1 afterwards comes from that callback and not from the one
    // before.
    flag = 0;
    Callback<decoder::RestartStreamEntry>(2)(User(), context, &flag);
    EXPECT_EQ(flag, 1);

    std::array<char, 4> buffer{};
    std::int32_t read = 0;
    flag = 0;
    Callback<decoder::ReadStreamEntry>(3)(User(), context, buffer.data(), 4, &read, &flag);
    EXPECT_EQ(buffer[0], 'M');
    EXPECT_EQ(read, 1);
    EXPECT_EQ(flag, 1);

    std::int32_t result = 0;
    // A negative distance checks that the sign survives the way to the handler.
    Callback<decoder::SeekStreamEntry>(4)(User(), context, -20, 2, &result);
    EXPECT_EQ(result, 400);
    Callback<decoder::StreamSizeEntry>(5)(User(), context, &result);
    EXPECT_EQ(result, 123456);
    Callback<decoder::CloseStreamEntry>(1)(User(), context);

    EXPECT_THAT(seen, ElementsAre("open", "restart", "read 4", "seek -20 2", "size", "close"));
}

} // namespace
} // namespace kavro::test
