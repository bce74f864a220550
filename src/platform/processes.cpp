#include "platform/processes.h"

#include "platform/native_path.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kavro {
namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The file execvp would run; found before forking, where only the simplest calls are safe.
std::string ProgramFile(const std::string& program) {
    if (program.find('/') != std::string::npos || program.find('\\') != std::string::npos)
        return NativePath(program);
    const char* path = std::getenv("PATH");
    const std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (const std::string candidate = folder + "/" + program; IsExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

// Runs in the forked children: async-signal-safe calls only.
[[noreturn]] void StartGrandchild(const char* file, char* const* argv, int errorPipe) {
    ::setsid(); // its own session: closing this program's window leaves it running
    const pid_t program = ::fork();
    if (program != 0)
        ::_exit(program > 0 ? 0 : 1); // the middle child ends at once, so init adopts the program
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    for (const int signal : {SIGPIPE, SIGXFSZ, SIGCHLD}) // may be ignored by this program
        ::sigaction(signal, &defaultAction, nullptr);
    ::execve(file, argv, environ);
    const int error = errno;
    [[maybe_unused]] const ssize_t put = ::write(errorPipe, &error, sizeof error);
    ::_exit(127);
}

} // namespace

bool StartDetachedProgram(std::vector<std::string> words) {
    if (words.empty())
        return false;
    const std::string file = ProgramFile(words.front());
    if (file.empty())
        return false;
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // The grandchild reports a failed start through the pipe; a successful one closes it.
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0)
        StartGrandchild(file.c_str(), argv.data(), errorPipe[1]);
    ::close(errorPipe[1]);
    bool started = false;
    if (child > 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        int error = 0;
        ssize_t got;
        while ((got = ::read(errorPipe[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        started = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
    }
    ::close(errorPipe[0]);
    return started;
}

int UsableProcessors() {
    cpu_set_t processors;
    if (::sched_getaffinity(0, sizeof processors, &processors) == 0)
        return std::max(1, CPU_COUNT(&processors));
    return std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
}

} // namespace kavro
