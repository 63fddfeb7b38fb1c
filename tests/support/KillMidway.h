#pragma once
// Kills a forked child at a random moment of its work, as a crash or a flat battery would: `child` runs in a
// new process with the write end of a pipe, writes one byte to it once under way and never returns; the
// parent waits for that byte, sleeps 0 to 20 ms drawn from `rng`, and sends SIGKILL.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>

namespace TestSupport {

struct KilledChild {
    bool started = false;  // the child wrote its byte before it was killed
    int status = 0;        // as waitpid gave it
};

inline KilledChild KillMidway(const std::function<void(int readyFd)>& child, std::mt19937& rng) {
    KilledChild result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        child(fds[1]);
        ::_exit(4);
    }
    ::close(fds[1]);
    char ready = 0;
    result.started = ::read(fds[0], &ready, 1) == 1;
    ::close(fds[0]);
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    if (result.started) ::usleep(static_cast<useconds_t>(delayMicros(rng)));
    ::kill(pid, SIGKILL);
    if (::waitpid(pid, &result.status, 0) != pid) result.started = false;
    return result;
}

}  // namespace TestSupport
