// Stop, pause, seek and track-change times and the gap between two selection tracks, for the
// player component over our decoder library and for the mpg123 command-line player, on the
// same files and the same PulseAudio null sink, in one run. The sound is read back from the
// sink's monitor; the window thread's time inside each player command is measured as well.
//
// Needs lame, mpg123, pulseaudio and parec on the PATH; run by hand: bin/player_bench
#include "catalog/core/app_state.h"
#include "catalog/core/song.h"
#include "commands/catalogue_tracks.h"
#include "platform/stream_volume.h"
#include "player/mpeg_player.h"
#include "player/player_controls.h"
#include "pulse_daemon.h"
#include "scripted_dialogs.h"
#include "sink_monitor.h"
#include "temp_folder.h"
#include "tone_files.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kavro::bench {
namespace {

using namespace std::chrono_literals;

constexpr int Rounds = 5;
constexpr int QuietBelow = 300; // silence, after the codec's noise
constexpr int LoudAbove = 6000; // only the loud tone reaches this
constexpr auto Settle = 1500ms; // playing this long before a command: the output is full
// A change that comes later than this is not yet in the recording when it is judged, so that round
// gives no figure.
constexpr auto Linger = 700ms;  // recorded after a command before it is judged

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Runs the event loop for a while, so the player's timers run.
void Pump(Clock::duration d) {
    QEventLoop loop;
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(d), &loop,
                       &QEventLoop::quit);
    loop.exec();
}

// Each of our commands adds one blocked time per round, but a heard time only when the monitor
// found the change, so the two can differ in length. The mpg123 figures leave blocked empty.
struct Figures {
    std::vector<double> heard;   // command to the change in the sound
    std::vector<double> blocked; // time inside the command on the calling thread
};

// Sorts its own copy, so the caller's rounds keep their order. An even count gives the upper of
// the middle two: 4 values pick index 2, the third smallest. No time can be negative, so -1 in the
// table marks a figure without samples.
double Median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Worst(const std::vector<double>& values) {
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

// Drops a round in which no change was heard, so the median and the worst value cover just the
// rounds that have a time.
void Note(std::vector<double>& into, Clock::time_point command,
          std::optional<Clock::time_point> heard) {
    if (heard)
        into.push_back(Ms(*heard - command));
}

// The player row's commands over the player component and our library, as the window runs them.
class Ours {
public:
    // Selection rows follow the order of files.Selection(), so a ToneFiles row such as Loud also
    // picks the song in state_.sel. The callback fills one song per call and ends the list by
    // returning false.
    Ours(const SinkMonitor& monitor, const ToneFiles& files) : monitor_(monitor) {
        state_.settings.SourcePathCount = 1; // source path "" takes the full names as they are
        size_t next = 0;
        for (TSong* song : AddTracks(state_, [&](TSong& song) {
                 if (next == files.Selection().size())
                     return false;
                 song.FileName = PathText(files.Selection()[next++]);
                 song.CDID.assign("CD1");
                 return true;
             }))
            state_.sel.append(song);
        player_.SetPathToDLL(MPEGDLL_DIR);
        player_.LoadDLL();
    }
    ~Ours() {
        player_.UnloadDLL();
        ClearCatalogue(state_);
    }

    // Needs no Finish(): the command itself ends the sound, and Linger leaves silence before the
    // next Start().
    void Stop(Figures& figures) {
        Start(ToneFiles::Loud);
        const Clock::time_point command = Time(figures, [&] { controls_.stop(); });
        Pump(Linger);
        // The 50 ms hold keeps a short dip from passing as the stop. It adds nothing to the
        // figure, because quiet_after gives the start of the quiet run.
        Note(figures.heard, command, monitor_.quiet_after(command, QuietBelow, 50ms));
    }

    void Pause(Figures& figures) {
        Start(ToneFiles::Loud);
        const Clock::time_point command = Time(figures, [&] { controls_.pause(); });
        Pump(Linger);
        Note(figures.heard, command, monitor_.quiet_after(command, QuietBelow, 50ms));
        Finish();
    }

    // Playing starts in the quiet part of the split file and jumps 3 s beyond SplitAt, so the
    // first loud window marks the arrival. Settle must therefore end before SplitAt is reached.
    // seekTo is in milliseconds: a SplitAt of 10 would give 13000, which the view hands back as
    // positionValue().
    void Seek(Figures& figures) {
        Start(ToneFiles::Split);
        view_.seekTo = ToneFiles::SplitAt * 1000 + 3000;
        const Clock::time_point command = Time(figures, [&] { controls_.seek(); });
        Pump(Linger);
        Note(figures.heard, command, monitor_.loud_after(command, LoudAbove));
        Finish();
    }

    void Change(Figures& figures) {
        Start(ToneFiles::Quiet); // the loud one follows in the selection
        const Clock::time_point command = Time(figures, [&] { controls_.next(); });
        Pump(Linger);
        Note(figures.heard, command, monitor_.loud_after(command, LoudAbove));
        Finish();
    }

    // The selection's last two tracks play through; the longest quiet between their middles.
    void Gap(std::vector<double>& gaps) {
        // Judged only from the middle of the first track to the middle of the second, so the
        // silence before and after the pair stays out. With 4 s tracks that is 2 s to 6 s after
        // start, with the join near 4 s.
        const Clock::time_point start = Clock::now();
        controls_.PlayTrack(*state_.sel.song(ToneFiles::First));
        const auto track = Seconds(ToneFiles::TrackSeconds);
        Pump(2 * track + Linger);
        gaps.push_back(
            monitor_.longest_quiet(start + track / 2, start + track * 3 / 2, QuietBelow));
        Finish();
    }

private:
    static Clock::duration Seconds(double seconds) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }
    template <class Command>
    static Clock::time_point Time(Figures& figures, const Command& command) {
        // The clock is read before the command, so the heard time includes the time spent inside
        // it; blocked is that inner part alone.
        const Clock::time_point start = Clock::now();
        command();
        figures.blocked.push_back(Ms(Clock::now() - start));
        return start;
    }
    void Start(int row) {
        controls_.PlayTrack(*state_.sel.song(row));
        Pump(Settle);
    }
    // Silence before the next round, whatever the last one left playing.
    void Finish() {
        // Stop() can throw when the track is no longer running; catching that here lets Close()
        // still run.
        if (player_.PlayedXTimes() > 0) {
            try {
                player_.Stop();
            } catch (const TMPEGError&) { // ended, or paused and ended
            }
            player_.Close();
        }
        Pump(300ms);
    }

    // Keeps only what the commands read back.
    class View : public PlayerView {
    public:
        int seekTo = 0;
        std::optional<ListName> focusedList() const override { return ListName::sel; }
        void focusList(ListName) override {}
        int positionMaximum() const override { return maximum_; }
        void setPositionRange(int maximum, int) override { maximum_ = maximum; }
        bool positionTracking() const override { return false; }
        int positionValue() const override { return seekTo; }
        void setPosition(int) override {}
        void setPlayOfs(const std::string&) override {}
        void setPlayLen(const std::string&) override {}
        void setPlayingTrackName(const std::string&) override {}
        int volume() const override { return volume_; }
        void setVolume(int value) override { volume_ = value; }

    private:
        int maximum_ = 0;
        int volume_ = 0;
    };

    const SinkMonitor& monitor_;
    ScriptedDialogs dialogs_;
    AppState state_{dialogs_};
    TMPEGPlayer player_;
    View view_;
    StreamVolume volume_;
    // Members are built in the order declared, and this one is built from four of those above it,
    // so it has to stay last.
    PlayerControls controls_{state_, player_, view_, volume_};
};

// The mpg123 command-line player: its remote-control mode for the commands, a plain run over
// both files for the gap.
class Mpg123 {
public:
    explicit Mpg123(const SinkMonitor& monitor, const ToneFiles& files)
        : monitor_(monitor), files_(files) {}
    ~Mpg123() { End(); }

    // Starts the remote-control process when none runs. Gap() ends it, so the round loop's check
    // starts a fresh one each round; after a failed start pid_ stays -1 and the loop ends.
    bool Started() {
        if (pid_ <= 0)
            Spawn({"mpg123", "-q", "-R", "-o", "pulse"}, true);
        return pid_ > 0;
    }

    void Stop(Figures& figures) {
        Start(ToneFiles::Loud);
        const Clock::time_point command = Send("STOP");
        Pump(Linger);
        Note(figures.heard, command, monitor_.quiet_after(command, QuietBelow, 50ms));
    }

    void Pause(Figures& figures) {
        Start(ToneFiles::Loud);
        // PAUSE toggles in mpg123's remote control, so Finish() sends STOP rather than a second
        // PAUSE, which would resume the sound.
        const Clock::time_point command = Send("PAUSE");
        Pump(Linger);
        Note(figures.heard, command, monitor_.quiet_after(command, QuietBelow, 50ms));
        Finish();
    }

    void Seek(Figures& figures) {
        Start(ToneFiles::Split);
        // The s suffix makes JUMP count seconds instead of frames, so this lands on the same spot
        // as the seek through our player.
        const Clock::time_point command =
            Send("JUMP " + std::to_string(ToneFiles::SplitAt + 3) + "s");
        Pump(Linger);
        Note(figures.heard, command, monitor_.loud_after(command, LoudAbove));
        Finish();
    }

    void Change(Figures& figures) {
        Start(ToneFiles::Quiet);
        const Clock::time_point command = Send("LOAD " + files_[ToneFiles::Loud]);
        Pump(Linger);
        Note(figures.heard, command, monitor_.loud_after(command, LoudAbove));
        Finish();
    }

    void Gap(std::vector<double>& gaps) {
        // The remote process has to go first, since pid_ keeps track of one child. start is read
        // before the spawn, so process start-up shifts the join later; the half track on either
        // side of it takes up that shift. With 4 s tracks and 0.3 s of start-up the join falls
        // near 4.3 s, well within 2 s to 6 s.
        End();
        const Clock::time_point start = Clock::now();
        Spawn({"mpg123", "-q", "-o", "pulse", files_[ToneFiles::First], files_[ToneFiles::Second]},
              false);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        Pump(Linger);
        const auto track = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(ToneFiles::TrackSeconds));
        gaps.push_back(
            monitor_.longest_quiet(start + track / 2, start + track * 3 / 2, QuietBelow));
    }

private:
    // Sets pid_ only when the spawn succeeds. With remote, the child reads its commands from a
    // pipe whose write end becomes input_; without it, the child inherits standard input.
    void Spawn(std::vector<std::string> arguments, bool remote) {
        int fds[2] = {-1, -1};
        if (remote && pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (remote) {
            posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
            // The child must not keep its own copy of the write end, or its standard input would
            // not reach end of file once the parent closes input_.
            posix_spawn_file_actions_addclose(&actions, fds[1]);
        }
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
            pid_ = pid;
        posix_spawn_file_actions_destroy(&actions);
        if (remote) {
            close(fds[0]);
            input_ = fds[1];
            Pump(500ms); // its output module loads
        }
    }
    // Reads the clock before the write, as Time() does, so the trip through the pipe counts. The
    // newline ends the command. A failed write is only reported, and the round goes on.
    Clock::time_point Send(const std::string& command) {
        const std::string line = command + "\n";
        const Clock::time_point sent = Clock::now();
        if (write(input_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            std::fprintf(stderr, "mpg123 did not take %s\n", command.c_str());
        return sent;
    }
    void Start(ToneFiles::Row row) {
        Send("LOAD " + files_[row]);
        Pump(Settle);
    }
    void Finish() {
        Send("STOP");
        Pump(300ms);
    }
    // Does nothing without a process, so the destructor can follow Gap(). Otherwise QUIT goes out
    // before the pipe closes, and waitpid then holds until the process is gone, leaving neither a
    // zombie nor a second user of the sink.
    void End() {
        if (pid_ <= 0)
            return;
        Send("QUIT");
        close(input_);
        input_ = -1;
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    const SinkMonitor& monitor_;
    const ToneFiles& files_;
    pid_t pid_ = -1;
    int input_ = -1;
};

struct Row {
    const char* what;
    Figures ours, mpg123;
};

void Print(const Row& row) {
    std::printf("%-14s %9.1f %9.1f %9.1f %9.1f %11.1f %10.1f\n", row.what, Median(row.ours.heard),
                Worst(row.ours.heard), Median(row.mpg123.heard), Worst(row.mpg123.heard),
                Median(row.ours.blocked), Worst(row.ours.blocked));
}

} // namespace
} // namespace kavro::bench

int main(int argc, char** argv) {
    using namespace kavro::bench;
    QCoreApplication app(argc, argv);
    // Built before the monitor and the players and so destroyed after them: they record from its
    // sink and play into it.
    const kavro::PulseDaemon daemon;
    if (!daemon.started()) {
        std::fprintf(stderr, "pulseaudio could not start a null sink\n");
        return 1;
    }
    const ToneFiles files;
    if (!files.made()) {
        std::fprintf(stderr, "lame could not make the test files\n");
        return 1;
    }
    const SinkMonitor monitor("null.monitor");
    if (!monitor.started()) {
        std::fprintf(stderr, "parec could not record the null sink's monitor\n");
        return 1;
    }
    // Gives the first blocks time to arrive, which set the recording's start time, before any
    // command is timed.
    Pump(500ms);

    Row rows[] = {{"stop", {}, {}}, {"pause", {}, {}}, {"seek", {}, {}}, {"track change", {}, {}}};
    std::vector<double> oursGaps, mpg123Gaps;
    {
        // The braces end this player before mpg123 starts, so the sink plays one of them at a
        // time.
        Ours ours(monitor, files);
        for (int round = 0; round < Rounds; ++round) {
            ours.Stop(rows[0].ours);
            ours.Pause(rows[1].ours);
            ours.Seek(rows[2].ours);
            ours.Change(rows[3].ours);
            ours.Gap(oursGaps);
        }
    }
    {
        Mpg123 mpg123(monitor, files);
        for (int round = 0; round < Rounds && mpg123.Started(); ++round) {
            mpg123.Stop(rows[0].mpg123);
            mpg123.Pause(rows[1].mpg123);
            mpg123.Seek(rows[2].mpg123);
            mpg123.Change(rows[3].mpg123);
            mpg123.Gap(mpg123Gaps);
        }
    }

    std::printf("milliseconds, %d rounds; heard: from the command to the change at the sink's "
                "monitor\n",
                Rounds);
    std::printf("%-14s %9s %9s %9s %9s %11s %10s\n", "", "ours", "ours max", "mpg123", "mpg123 max",
                "blocked", "block max");
    for (const Row& row : rows)
        Print(row);
    std::printf("%-14s %9.1f %9.1f %9.1f %9.1f\n", "selection gap", Median(oursGaps),
                Worst(oursGaps), Median(mpg123Gaps), Worst(mpg123Gaps));
    return 0;
}
