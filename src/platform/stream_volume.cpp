/*
 * Holds one left/right volume for the program and keeps it in step with the PulseAudio streams of
 * this process. Set stores the volume and sends it to the known streams; Get returns the stored
 * value without asking the server. In the other direction, the server's events on the main loop's
 * thread lead through ask to streamInfo, which gives new streams the stored volume and takes over
 * changes made elsewhere. Both directions share Server's fields, so they are touched under the
 * loop's lock or while its thread is not running.
 */
#include "platform/stream_volume.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <map>
#include <string>
#include <unistd.h>

namespace kavro {
namespace {

constexpr std::uint32_t ChannelMax = 65535;
constexpr pa_usec_t RetryUs = 1'000'000;

struct Channels {
    std::uint16_t left = ChannelMax;
    std::uint16_t right = ChannelMax;

    bool operator==(const Channels&) const = default;
};

// The low 16 bits are left, the high 16 right: 0x8000FFFF gives left 65535 and right 32768.
Channels ChannelsOf(std::uint32_t volume) {
    return {static_cast<std::uint16_t>(volume & 0xFFFF), static_cast<std::uint16_t>(volume >> 16)};
}

// A stream of one channel takes the right one, the channel the volume is read from.
pa_cvolume ServerVolume(Channels channels, const pa_channel_map& map) {
    pa_cvolume volume;
    // Fills each channel with the right level first, so channels other than front left, rear ones
    // included, end up with it.
    pa_cvolume_set(&volume, map.channels, ChannelToServer(channels.right));
    if (map.channels > 1)
        pa_cvolume_set_position(&volume, &map, PA_CHANNEL_POSITION_FRONT_LEFT,
                                ChannelToServer(channels.left));
    return volume;
}

Channels ChannelsOf(const pa_cvolume& volume, const pa_channel_map& map) {
    if (map.channels < 2)
        return {ChannelFromServer(volume.values[0]), ChannelFromServer(volume.values[0])};
    return {
        ChannelFromServer(pa_cvolume_get_position(&volume, &map, PA_CHANNEL_POSITION_FRONT_LEFT)),
        ChannelFromServer(pa_cvolume_get_position(&volume, &map, PA_CHANNEL_POSITION_FRONT_RIGHT))};
}

// The main loop's lock while it lives; nothing to lock when it could not be made.
class Locked {
public:
    // Only for threads other than the loop's own: its callbacks run with the lock already held,
    // and must not take it again.
    explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) {
        if (loop_)
            pa_threaded_mainloop_lock(loop_);
    }
    ~Locked() {
        if (loop_)
            pa_threaded_mainloop_unlock(loop_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

} // namespace

// Scales 0..65535 to 0..PA_VOLUME_NORM, rounded to nearest. With a norm of 65536, 32768 becomes
// 32769 and ChannelFromServer turns that back into 32768, so a volume sent and read back compares
// equal.
std::uint32_t ChannelToServer(std::uint16_t channel) {
    return static_cast<std::uint32_t>((std::uint64_t{channel} * PA_VOLUME_NORM + ChannelMax / 2) /
                                      ChannelMax);
}

std::uint16_t ChannelFromServer(std::uint32_t volume) {
    const std::uint64_t norm = PA_VOLUME_NORM;
    // A stream may be amplified above the norm; it reads as full. Unclamped, 98304 (150 %) would
    // scale to 98303 and wrap to 32767 in 16 bits.
    const std::uint64_t level = std::min<std::uint64_t>(volume, norm);
    return static_cast<std::uint16_t>((level * ChannelMax + norm / 2) / norm);
}

// State shared with the connection's thread, guarded by its main loop's lock.
struct StreamVolume::Server {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    // Survives a reconnect, so the next server's streams get it too.
    Channels volume;
    std::map<std::uint32_t, pa_channel_map> streams; // this process's sink inputs
    int unanswered = 0;                              // volumes sent and not yet confirmed
    pa_time_event* retry = nullptr;
    const std::string pid = std::to_string(getpid());

    void connect() {
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Kavro volume");
        if (!context)
            return;
        pa_context_set_state_callback(context, &Server::stateChanged, this);
        pa_context_set_subscribe_callback(context, &Server::streamEvent, this);
        // Waits quietly for a server that is not there yet instead of failing.
        pa_context_connect(
            context, nullptr,
            static_cast<pa_context_flags_t>(PA_CONTEXT_NOAUTOSPAWN | PA_CONTEXT_NOFAIL), nullptr);
    }
    void disconnect() {
        if (!context)
            return;
        // The callbacks go first: disconnecting changes the state to terminated, and stateChanged
        // would then schedule another retry.
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
        // Stream indexes mean nothing to another server, and replies still owed by this one will
        // not come: a count left above zero would make streamInfo ignore the mixer from then on.
        streams.clear();
        unanswered = 0;
    }

    // The server is gone or its address names none: a new connection a second later, made
    // outside the old one's callbacks, waits for the next server.
    void retryLater() {
        if (retry)
            return;
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop);
        timeval at{};
        pa_timeval_add(pa_gettimeofday(&at), RetryUs);
        retry = api->time_new(api, &at, &Server::retryNow, this);
    }
    static void retryNow(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* user) {
        auto& server = *static_cast<Server*>(user);
        api->time_free(event);
        // Cleared before connect, which may fail at once and call retryLater again; a stale
        // pointer would block that retry, and the destructor would free the event twice.
        server.retry = nullptr;
        server.disconnect();
        server.connect();
    }

    void send(std::uint32_t index, const pa_channel_map& map) {
        const pa_cvolume level = ServerVolume(volume, map);
        if (pa_operation* sent =
                pa_context_set_sink_input_volume(context, index, &level, &Server::answered, this)) {
            // Counted after the call without a race: answered runs on the loop's thread, which
            // cannot proceed while the caller holds the lock.
            ++unanswered;
            pa_operation_unref(sent);
        }
    }
    void ask(std::uint32_t index) {
        if (pa_operation* asked =
                pa_context_get_sink_input_info(context, index, &Server::streamInfo, this))
            pa_operation_unref(asked);
    }

    static void stateChanged(pa_context* context, void* user) {
        auto& server = *static_cast<Server*>(user);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            // Subscribed before listing, so a stream that starts in between is not missed; one
            // reported twice is simply found in streams the second time.
            if (pa_operation* subscribed = pa_context_subscribe(
                    context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr))
                pa_operation_unref(subscribed);
            if (pa_operation* listed =
                    pa_context_get_sink_input_info_list(context, &Server::streamInfo, user))
                pa_operation_unref(listed);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            server.retryLater();
            break;
        default:
            break;
        }
    }
    static void streamEvent(pa_context*, pa_subscription_event_type_t type, std::uint32_t index,
                            void* user) {
        auto& server = *static_cast<Server*>(user);
        if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE)
            server.streams.erase(index);
        else
            server.ask(index);
    }
    static void streamInfo(pa_context*, const pa_sink_input_info* info, int eol, void* user) {
        auto& server = *static_cast<Server*>(user);
        // A list ends with a positive eol, and a failed query, such as for a stream already gone,
        // gives a negative one; neither carries a stream.
        if (eol || !info)
            return;
        const char* owner = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
        if (!owner || server.pid != owner)
            return;
        const auto known = server.streams.find(info->index);
        if (known == server.streams.end()) {
            // A new stream of ours takes the program's volume.
            server.streams.emplace(info->index, info->channel_map);
            if (info->volume_writable &&
                ChannelsOf(info->volume, info->channel_map) != server.volume)
                server.send(info->index, info->channel_map);
        } else if (server.unanswered == 0 && info->volume_writable) {
            // Changed by the desktop's mixer; while volumes of ours are on their way, what the
            // server reports may be one that is about to be replaced.
            server.volume = ChannelsOf(info->volume, info->channel_map);
        }
    }
    static void answered(pa_context*, int, void* user) { --static_cast<Server*>(user)->unanswered; }
};

StreamVolume::StreamVolume() : server_(std::make_unique<Server>()) {
    server_->loop = pa_threaded_mainloop_new();
    if (!server_->loop)
        return;
    server_->connect();
    pa_threaded_mainloop_start(server_->loop);
}

StreamVolume::~StreamVolume() {
    if (!server_->loop)
        return;
    // Stopped without holding the lock, since this waits for the thread to end. After it no
    // callback can run, so the timer and the context can be released unlocked, both before the
    // loop they belong to.
    pa_threaded_mainloop_stop(server_->loop);
    if (server_->retry) {
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(server_->loop);
        api->time_free(server_->retry);
    }
    server_->disconnect();
    pa_threaded_mainloop_free(server_->loop);
}

std::optional<std::uint32_t> StreamVolume::Get() {
    const Locked locked(server_->loop);
    return std::uint32_t{server_->volume.left} | std::uint32_t{server_->volume.right} << 16;
}

void StreamVolume::Set(std::uint32_t volume) {
    const Locked locked(server_->loop);
    server_->volume = ChannelsOf(volume);
    // Before the connection is ready the volume is only stored; streamInfo applies it once the
    // streams are listed.
    if (server_->context && pa_context_get_state(server_->context) == PA_CONTEXT_READY)
        for (const auto& [index, map] : server_->streams)
            server_->send(index, map);
}

} // namespace kavro
