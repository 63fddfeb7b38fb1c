/*
 * Serialises JSON objects to single lines and either appends them to a file or collects them in a
 * vector. The two factories fix the mode through the path, which stays empty for memory, and Write
 * branches on it.
 */
#include "engine/platform/JsonLinesSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"

namespace Engine {

std::unique_ptr<JsonLinesSink> JsonLinesSink::ToFile(const std::filesystem::path& file) {
    std::unique_ptr<JsonLinesSink> sink(new JsonLinesSink());
    // Set before the open, so a sink whose file fails to open still counts as a file sink and
    // drops its lines instead of gathering them in memory.
    sink->path_ = file;
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) sink->file_ = ::fdopen(fd, "a");
    if (!sink->file_) {
        Log::Error("cannot open '{}' for writing: {}; its lines are dropped", file.string(),
                   std::strerror(errno));
        sink->reportedFailure_ = true;
        // Once fdopen succeeds the stream owns the descriptor and fclose closes both; only when it
        // fails is the descriptor closed here.
        if (fd >= 0) ::close(fd);
    }
    return sink;
}

std::unique_ptr<JsonLinesSink> JsonLinesSink::InMemory() {
    return std::unique_ptr<JsonLinesSink>(new JsonLinesSink());
}

JsonLinesSink::~JsonLinesSink() {
    if (file_) std::fclose(file_);
}

bool JsonLinesSink::Write(const nlohmann::ordered_json& object) {
    std::string line = object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (IsInMemory()) {
        lines_.push_back(std::move(line));
        return true;
    }
    if (!file_) return false;
    // Ends the fragment a failed write may have left, so this object does not get glued to it.
    if (brokenLine_) line.insert(line.begin(), '\n');
    line += '\n';
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        if (!reportedFailure_) Log::Error("cannot write to '{}': {}", path_.string(), std::strerror(errno));
        reportedFailure_ = true;
        brokenLine_ = true;
        // Clears the stream's error flag so that later writes are tried afresh.
        std::clearerr(file_);
        return false;
    }
    brokenLine_ = false;
    return true;
}

std::string JsonLinesSink::UtcNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace Engine
