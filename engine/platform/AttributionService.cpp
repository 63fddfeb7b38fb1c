/*
 * Gives the installation a random identifier and stamps it on each event line handed to the sink.
 * Initialise loads or creates the identifier first and then writes the launch line, because Write
 * copies the identifier into the line. SendEvent refuses events until that has happened, then
 * shares Write and its sequence count with the launch line.
 */
#include "engine/platform/AttributionService.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/JsonLinesSink.h"

namespace Engine {

namespace {
constexpr const char* IdFileName = "install_id";
constexpr size_t IdBytes = 16;

// Accepts exactly the form MakeId produces, 32 lower-case hex digits. A truncated or hand-edited
// file fails here and leads to a new identifier.
bool IsId(const std::string& text) {
    if (text.size() != IdBytes * 2) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The 16 random bytes become 32 hex digits, and the buffer has one more place for the terminating
// zero. sodium_init returns 1 when the library is already set up, so only a negative result is a
// failure.
std::string MakeId() {
    unsigned char bytes[IdBytes];
    if (sodium_init() < 0) Log::Warn("attribution: libsodium did not initialise");
    randombytes_buf(bytes, sizeof bytes);
    char hex[IdBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

// Writes the identifier beside its final place and renames it there, so a crash never leaves half of one.
bool WriteId(const std::filesystem::path& file, const std::string& id) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::string line = id + "\n";
    // A short write counts as failure. The fsync comes before the rename so that the final name is
    // not given to contents that have yet to reach the disk.
    bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    // The close stands on the left of the && so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(tmp.c_str(), file.c_str()) == 0) return true;
    ::unlink(tmp.c_str());
    return false;
}
}  // namespace

void AttributionService::Initialise() {
    if (initialised_) return;
    attributionId_ = LoadOrMakeId();
    initialised_ = true;
    if (settings_.devKey.empty())
        Log::Debug("attribution: no account key set; events are recorded locally only");
    Write("launch", {}, firstLaunch_);
}

std::string AttributionService::LoadOrMakeId() {
    if (dataDir_.empty()) return MakeId();
    const std::filesystem::path file = dataDir_ / IdFileName;
    std::ifstream in(file);
    if (in) {
        std::string id;
        std::getline(in, id);
        if (IsId(id)) return id;
        Log::Warn("attribution: '{}' does not hold an installation identifier; making a new one",
                  file.string());
    }
    std::string id = MakeId();
    // Set when the file held a malformed identifier as well as when it could not be opened.
    // Without a data folder the method has already returned, so such runs are not marked as first
    // launches.
    firstLaunch_ = true;
    if (!WriteId(file, id))
        Log::Error("attribution: cannot keep the installation identifier in '{}': {}", file.string(),
                   std::strerror(errno));
    // A failed save still yields a usable identifier, but only for this run.
    return id;
}

bool AttributionService::SendEvent(std::string_view name, const std::map<std::string, std::string>& values) {
    if (!initialised_) {
        Log::Debug("attribution: \"{}\" dropped, the service is not initialised", name);
        return false;
    }
    return Write(name, values, false);
}

bool AttributionService::Write(std::string_view event, const std::map<std::string, std::string>& values,
                               bool firstLaunch) {
    nlohmann::ordered_json line = {{"service", "attribution"},
                                   {"seq", sent_ + 1},
                                   {"utc", JsonLinesSink::UtcNow()},
                                   {"realTime", world_.GetTime().unscaledTime},
                                   {"installId", attributionId_},
                                   {"event", std::string(event)},
                                   {"values", values}};
    if (firstLaunch) line["firstLaunch"] = true;
    if (!sink_.Write(line)) return false;
    ++sent_;
    return true;
}

}  // namespace Engine
