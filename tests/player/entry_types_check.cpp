// Breaks the build when the player component's view of the decoder library drifts from the
// library's own header.

#include "mpegdll.h"
#include "player/decoder_entries.h"

#include <type_traits>

namespace kavro::decoder {
namespace {

// Compares the declared type of a member of Entries with the address type of the global function
// of that name. The leading :: keeps the lookup out of this namespace. Types must be identical,
// not just convertible, so a changed parameter or return type stops the build with the entry's
// name as message. Nothing is called.
#define KAVRO_SAME_ENTRY(name)                                                                     \
    static_assert(std::is_same_v<decltype(Entries::name), decltype(&::name)>, #name)

KAVRO_SAME_ENTRY(init);
KAVRO_SAME_ENTRY(deinit);
KAVRO_SAME_ENTRY(Open);
KAVRO_SAME_ENTRY(Pause);
KAVRO_SAME_ENTRY(Stop);
KAVRO_SAME_ENTRY(Play);
KAVRO_SAME_ENTRY(Restart);
KAVRO_SAME_ENTRY(SetPriority);
KAVRO_SAME_ENTRY(SetOutputDevice);
KAVRO_SAME_ENTRY(Close);
KAVRO_SAME_ENTRY(GetFrequency);
KAVRO_SAME_ENTRY(GetBitrate);
KAVRO_SAME_ENTRY(GetLayer);
KAVRO_SAME_ENTRY(GetPlayerMode);
KAVRO_SAME_ENTRY(GetCurrentPos);
KAVRO_SAME_ENTRY(GetLength);
KAVRO_SAME_ENTRY(ResetPlayerMode);
KAVRO_SAME_ENTRY(Seek);
KAVRO_SAME_ENTRY(LastError);

// The stream callbacks are compared as pointer types by name, there being no function here to take
// the address of.
static_assert(std::is_same_v<OpenStreamEntry, mpegdll_open_proc>);
static_assert(std::is_same_v<CloseStreamEntry, mpegdll_close_proc>);
static_assert(std::is_same_v<RestartStreamEntry, mpegdll_restart_proc>);
static_assert(std::is_same_v<ReadStreamEntry, mpegdll_read_proc>);
static_assert(std::is_same_v<SeekStreamEntry, mpegdll_seek_proc>);
static_assert(std::is_same_v<StreamSizeEntry, mpegdll_size_proc>);

#undef KAVRO_SAME_ENTRY

} // namespace
} // namespace kavro::decoder
