#pragma once
// One process at a time writes a data folder. The lock is an exclusive flock() on "holdout.lock" in the
// folder, held for as long as this object lives and let go by the kernel when the process ends, however it
// ends. Two locks on one folder exclude each other even inside one process (each opens the file anew), so
// two stores in one process cannot write the same folder either.
//
// The lock file holds the process id of its holder, for the message of whoever finds the folder taken.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class DataFolderLock {
public:
    static constexpr const char* FileName = "holdout.lock";

    enum class Status {
        Acquired,
        Busy,    // another holder kept the folder for the whole wait
        Failed,  // the lock file could not be made or locked (logged)
    };

    struct Result {
        Status status = Status::Failed;
        std::unique_ptr<DataFolderLock> lock;  // set when Acquired
        // What went wrong, for the player: the folder, and the holder's process id when it is known.
        std::string problem;
    };

    // Takes the lock of `dir` (which must exist), trying again every few milliseconds for up to `wait`.
    static Result Acquire(const std::filesystem::path& dir, std::chrono::milliseconds wait);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::filesystem::path& Folder() const { return folder; }

private:
    DataFolderLock(std::filesystem::path dir, int lockFd) : folder(std::move(dir)), fd(lockFd) {}

    std::filesystem::path folder;
    int fd = -1;
};

}  // namespace Engine
