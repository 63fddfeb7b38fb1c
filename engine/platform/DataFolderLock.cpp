/*
 * Takes an exclusive lock on a file in the data folder by polling until it succeeds or a deadline
 * passes. Acquire opens the file, tries the lock without blocking, and on success writes its
 * process id and hands the descriptor to the returned object, whose destructor closes it. On the
 * failure paths Acquire closes any descriptor it opened itself.
 */
#include "engine/core/Log.h"
#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace Engine {

namespace {

constexpr std::chrono::milliseconds RetryStep{25};

// The process id written by the holder, or empty when it cannot be read.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string pid(text, static_cast<std::size_t>(n));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    // Anything but plain digits is treated as unknown, so stray file contents do not reach the
    // player's message.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return {};
    return pid;
}

}  // namespace

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& dir,
                                               std::chrono::milliseconds wait) {
    Result result;
    const std::filesystem::path path = dir / FileName;
    // The file is opened before the lock is held, so it must not be truncated here: that would
    // erase the current holder's process id. O_CLOEXEC keeps the descriptor, and with it the lock,
    // from passing to a program started by exec.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        result.problem = "cannot open the lock file '" + path.string() + "': " + std::strerror(errno);
        Log::Error("{}", result.problem);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        const int err = errno;
        if (err == EINTR) continue;
        if (err != EWOULDBLOCK) {
            result.problem = "cannot lock '" + path.string() + "': " + std::strerror(err);
            Log::Error("{}", result.problem);
            ::close(fd);
            return result;
        }
        // Tested after an attempt, so a wait of zero still tries once. With a wait of 60 ms the
        // tries fall at about 0, 25, 50 and 75 ms, and the last one gives up.
        if (std::chrono::steady_clock::now() >= deadline) {
            const std::string holder = HolderOf(fd);
            result.status = Status::Busy;
            result.problem = "the data folder '" + dir.string() + "' is in use by another Holdout" +
                             (holder.empty() ? std::string(" process") : " process (pid " + holder + ")");
            ::close(fd);
            return result;
        }
        std::this_thread::sleep_for(RetryStep);
    }
    // Only the holder writes the file, so nobody sees half of it for long; a reader that does gets no pid.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Truncating first removes a longer old id: "99" and a newline written over "12345" would
    // otherwise leave "45" behind. A failure only warns, since the lock itself is already held.
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        Log::Warn("Cannot note the process id in '{}': {}", path.string(), std::strerror(errno));
    result.status = Status::Acquired;
    result.lock.reset(new DataFolderLock(dir, fd));
    return result;
}

DataFolderLock::~DataFolderLock() {
    if (fd >= 0) ::close(fd);  // closing the last descriptor lets the lock go
}

}  // namespace Engine
