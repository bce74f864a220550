#pragma once

#include "temp_folder.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kavro {

// A PulseAudio daemon with a null sink, private to one test program through its own runtime
// and state folders, so the real sound output works on machines without a sound card. Stopped
// again at the end.
class PulseDaemon {
public:
    PulseDaemon() {
        setenv("PULSE_RUNTIME_PATH", runtime_.path().c_str(), 1);
        setenv("PULSE_STATE_PATH", state_.path().c_str(), 1);
        unsetenv("PULSE_SERVER");
        started_ = Run({"pulseaudio", "--daemonize=yes", "--exit-idle-time=-1", "-n",
                        "--load=module-null-sink sink_name=null",
                        "--load=module-native-protocol-unix"}) == 0 &&
                   std::filesystem::exists(runtime_.path() / "native");
    }
    // The daemon makes its runtime folder again as it ends, so its folders are removed only
    // once it has ended.
    ~PulseDaemon() {
        if (!started_)
            return;
        pid_t pid = 0;
        std::ifstream(runtime_.path() / "pid") >> pid;
        Run({"pulseaudio", "--kill"});
        for (int i = 0; pid > 0 && i < 500 && ::kill(pid, 0) == 0; ++i)
            ::usleep(10000);
    }
    PulseDaemon(const PulseDaemon&) = delete;
    PulseDaemon& operator=(const PulseDaemon&) = delete;

    bool started() const { return started_; }

private:
    // Runs a program found on the PATH, without a shell; answers its exit status.
    static int Run(std::vector<std::string> arguments) {
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    TempFolder runtime_;
    TempFolder state_;
    bool started_ = false;
};

} // namespace kavro
