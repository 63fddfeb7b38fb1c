#pragma once
// A tiny tmpfs mounted for one test, to run out of space on purpose. Mounting needs root (or the right to
// mount) and a kernel that allows it here; where it is not allowed, Mounted() is false and the test skips.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes = 256 * 1024) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", root.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
            mounted = true;
        } else {
            why = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) +
                  "); the full-disk case needs root and a kernel that lets this process mount";
        }
    }
    ~SmallDisk() {
        if (mounted) ::umount2(root.Path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted; }
    const std::string& WhyNot() const { return why; }
    const std::filesystem::path& Path() const { return root.Path(); }

    // Takes every free byte with a file of its own, so the next write anywhere on the disk fails.
    void Fill() {
        const int fd = ::open((root.Path() / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0) return;
        char block[4096] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        while (::write(fd, block, 1) > 0) {
        }
        ::close(fd);
    }
    void Free() { std::filesystem::remove(root.Path() / "filler"); }

private:
    TempDir root;
    bool mounted = false;
    std::string why;
};

#define SKIP_UNLESS_MOUNTED(disk) \
    if (!(disk).Mounted()) GTEST_SKIP() << (disk).WhyNot()
